#pragma once
// Layout groups place the active children of their object (those with a RectTransform):
// they anchor each child at the group's top-left corner and set its position and size, so
// a child of a group is not moved by hand or by tweens. A content-size fitter sizes its own
// object to what its content asks for, so that a scroll list's content grows with its items.

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_anchor.h"

namespace eng {

/// Insets from the edges of a rect, in screen pixels.
struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const RectOffset&) const = default;
};

/// [left, right, top, bottom], or one number for all four.
template <>
struct FieldCodec<RectOffset> {
  static std::string typeName() { return "RectOffset"; }
  static void read(const JsonNode& n, RectOffset& v, FieldReader&);
  static void write(const RectOffset& v, JsonWriter& w);
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// The size the group needs for its children and padding.
  virtual Vec2 preferredSize() = 0;
  /// Places the children in the group's rect.
  virtual void arrange() = 0;

  void awake() override;

 protected:
  std::vector<RectTransform*> layoutChildren() const;
  /// A child's size as the group sees it: what it asks for when it has a fitter.
  static Vec2 childSize(RectTransform* child);
  /// Puts a child's top-left corner at (left, top) of the group's local space.
  void place(RectTransform* child, float left, float top, Vec2 size) const;
  template <class T>
  static void reflectGroup(TypeBuilder<T>& t) {
    t.field("padding", &LayoutGroup::padding).field("childAlignment", &LayoutGroup::childAlignment);
  }
};

/// Children one under another from the top.
class VerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  /// Children as wide as the group inside its padding; else they keep their width.
  bool expandChildWidth = true;

  Vec2 preferredSize() override;
  void arrange() override;
  static void reflect(TypeBuilder<VerticalLayoutGroup>& t);
};

/// Cells of one size in rows from the top-left, `columns` to a row (0: as many as fit).
class GridLayoutGroup : public LayoutGroup {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing;
  int columns = 0;

  int columnCount() const;
  Vec2 preferredSize() override;
  void arrange() override;
  static void reflect(TypeBuilder<GridLayoutGroup>& t);
};

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  /// Sizes the object's rect now.
  void fit();
  void awake() override;
  static void reflect(TypeBuilder<ContentSizeFitter>& t);
};

}  // namespace eng
