#pragma once
// A rope: its settings make a chain of segment copies along a path of nodes, joined by
// hinges, when the file it is in is built. At run time the rope component itself does
// nothing; the segments are ordinary bodies (and, when their template is tagged
// "clickable", parts the player can tap away to cut the rope).
//
// How the settings are read:
//   nodes               the path, in the rope object's local coordinates
//   SegmentsTemplates   the segment pieces; each root carries a SpriteRenderer whose drawn
//                       width along local x is the piece's length (the rope runs through
//                       the middle of its height) and, with physics, a Rigidbody2D
//   SegmentsMode        RoundRobin takes the pieces in turn, Random picks among them (the
//                       same picks every time the level loads)
//   overlapFactor       share of a piece's length that overlaps the next one, 0 to below 1;
//                       neighbours are pinned in the middle of their overlap
//   OverflowMode        a path is rarely a whole number of pieces long:
//                         Round   the nearest whole number, pieces resized to fit exactly
//                         Shrink  enough pieces to cover it, shrunk to fit exactly
//                         Extend  enough pieces at their own size; the last one runs past
//                                 the end of the path
//   useBendLimit, bendLimit   how far (degrees, each way) neighbours may bend from how
//                       they were laid out
//   HangFirstSegment, FirstSegmentConnectionAnchor   pin the first piece at the first node
//                       plus the anchor (rope coordinates) to FirstSegmentConnectedBody, or
//                       to the world when that is not set; the same for the last piece
//   BreakableJoints, BreakForce   every joint of the rope breaks above this force
//   WithPhysics         false: the pieces are only drawn (bodies, shapes, joints off)

#include <vector>

#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/template_ref.h"

namespace eng {
class Rigidbody2D;
}

namespace douse {

enum class SegmentSelectionMode { RoundRobin = 0, Random = 1 };
enum class LineOverflowMode { Round = 0, Shrink = 1, Extend = 2 };

class Rope : public eng::Component, public eng::AfterBuild {
 public:
  std::vector<eng::TemplateRef> SegmentsTemplates;
  SegmentSelectionMode SegmentsMode = SegmentSelectionMode::RoundRobin;
  LineOverflowMode OverflowMode = LineOverflowMode::Round;
  bool useBendLimit = true;
  int bendLimit = 45;
  bool HangFirstSegment = false;
  eng::Vec2 FirstSegmentConnectionAnchor;
  eng::Vec2 LastSegmentConnectionAnchor;
  bool HangLastSegment = false;
  bool BreakableJoints = false;
  float BreakForce = 100;
  float overlapFactor = 0;
  std::vector<eng::Vec3> nodes{{-3, 0, 0}, {3, 0, 0}};
  bool WithPhysics = true;
  // What the ends hang from (null: a fixed point of the world).
  eng::Ref<eng::Rigidbody2D> FirstSegmentConnectedBody;
  eng::Ref<eng::Rigidbody2D> LastSegmentConnectedBody;

  /// Names of the pieces made under the rope's object: "Segment0", "Segment1", ...
  static constexpr const char* kSegmentName = "Segment";

  void afterBuild() override;
  static void reflect(eng::TypeBuilder<Rope>& t);
};

}  // namespace douse
