#pragma once
// Centring a scroll list on one of its items, shared by the section map and the level grid.

namespace eng {
class ScrollRect;
}

namespace douse {

/// The content offset that puts an item in the middle of a vertical list: `y` is the item's
/// anchored y in the content (negative, measured down from the top), `h` the list's height,
/// `H` the content's height. 0 near the top; never past the end of the content, and 0 when
/// the content is shorter than the list (it then stays at the top).
float centredScrollOffset(float y, float h, float H);

/// Lays the list out and moves its content so that child `index` of the content sits in the
/// middle (the content is anchored at the top). An index past the children does nothing.
void centreScrollOn(eng::ScrollRect* scroll, int index);

}  // namespace douse
