/*
 * Turns a rope's settings into a chain of placed and jointed pieces, all inside afterBuild. The
 * settings are checked first, then each template is built once in a separate scene to read its
 * size. From those sizes the code chooses how many pieces cover the path and one common stretch
 * factor, lays the pieces end to end by distance along the path, and finally adds the hinges. Bad
 * settings throw std::invalid_argument, and those checks all come before the first piece is put
 * under the rope.
 */
#include "mechanisms/rope.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/data/json.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/hinge_joint2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/scene.h"
#include "platform/scene/type_builder.h"

ENG_ENUM_NAMES(douse::SegmentSelectionMode, {"RoundRobin", douse::SegmentSelectionMode::RoundRobin},
               {"Random", douse::SegmentSelectionMode::Random});
ENG_ENUM_NAMES(douse::LineOverflowMode, {"Round", douse::LineOverflowMode::Round},
               {"Shrink", douse::LineOverflowMode::Shrink},
               {"Extend", douse::LineOverflowMode::Extend});

namespace douse {

ENG_COMPONENT(Rope, "Rope");

void Rope::reflect(eng::TypeBuilder<Rope>& t) {
  t.field("SegmentsTemplates", &Rope::SegmentsTemplates)
      .field("SegmentsMode", &Rope::SegmentsMode)
      .field("OverflowMode", &Rope::OverflowMode)
      .field("useBendLimit", &Rope::useBendLimit)
      .field("bendLimit", &Rope::bendLimit)
      .field("HangFirstSegment", &Rope::HangFirstSegment)
      .field("FirstSegmentConnectionAnchor", &Rope::FirstSegmentConnectionAnchor)
      .field("LastSegmentConnectionAnchor", &Rope::LastSegmentConnectionAnchor)
      .field("HangLastSegment", &Rope::HangLastSegment)
      .field("BreakableJoints", &Rope::BreakableJoints)
      .field("BreakForce", &Rope::BreakForce)
      .field("overlapFactor", &Rope::overlapFactor)
      .field("nodes", &Rope::nodes)
      .field("WithPhysics", &Rope::WithPhysics)
      .field("FirstSegmentConnectedBody", &Rope::FirstSegmentConnectedBody)
      .field("LastSegmentConnectedBody", &Rope::LastSegmentConnectedBody);
}

namespace {

constexpr float kRadToDeg = 57.29577951308232f;
constexpr int kMaxSegments = 2000;

[[noreturn]] void fail(const std::string& why) {
  throw std::invalid_argument(why);
}

// The polyline of the nodes, walked by distance from its first node.
class Path {
 public:
  // cumulative_[i] is the distance walked on reaching point i: nodes (0, 0), (3, 0), (3, 4) give
  // 0, 3, 7. Only x and y count. The other methods index points without checking, so at least two
  // nodes are needed.
  explicit Path(const std::vector<eng::Vec3>& nodes) {
    for (const eng::Vec3& n : nodes) points_.push_back(n.xy());
    cumulative_.push_back(0);
    for (size_t i = 1; i < points_.size(); ++i)
      cumulative_.push_back(cumulative_.back() + eng::Vec2::distance(points_[i - 1], points_[i]));
  }
  float length() const { return cumulative_.back(); }

  // Past the end the path goes on in the direction of its last stretch.
  eng::Vec2 at(float s) const {
    if (s <= 0) return points_.front();
    if (s >= length()) return points_.back() + tangent(length()) * (s - length());
    size_t i = stretch(s);
    float len = cumulative_[i + 1] - cumulative_[i];
    // With the distances 0, 3, 7, s = 5 falls in the second stretch and t = (5 - 3) / 4 = 0.5,
    // halfway along it.
    float t = len > 0 ? (s - cumulative_[i]) / len : 0;
    return eng::Vec2::lerp(points_[i], points_[i + 1], t);
  }
  eng::Vec2 tangent(float s) const {
    size_t i = stretch(s);
    return (points_[i + 1] - points_[i]).normalized();
  }

 private:
  // The last stretch with some length that starts at or before `s`.
  size_t stretch(float s) const {
    // Repeated nodes make stretches of zero length, which have no direction, so they are skipped.
    // For s at or past the end the loop runs out and leaves the last usable stretch, which is what
    // at() needs to carry the path on in a straight line.
    size_t found = 0;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
      if (cumulative_[i + 1] <= cumulative_[i]) continue;
      found = i;
      if (s < cumulative_[i + 1]) break;
    }
    return found;
  }
  std::vector<eng::Vec2> points_;
  std::vector<float> cumulative_;
};

// A segment piece as its template lays it out.
struct PieceShape {
  float width = 0;      // drawn width, in the piece's own units
  eng::Vec2 axisStart;  // its start end on the centre line, in its own units
  eng::Vec3 scale{1, 1, 1};
  float length() const { return width * std::fabs(scale.x); }  // in rope units
};

PieceShape shapeOf(eng::GameObject* piece, const std::string& templatePath, bool withPhysics) {
  auto* sprite = piece->getComponent<eng::SpriteRenderer>();
  if (!sprite) fail("segment template \"" + templatePath + "\" has no SpriteRenderer on its root");
  if (withPhysics && !piece->getComponent<eng::Rigidbody2D>())
    fail("segment template \"" + templatePath + "\" has no Rigidbody2D on its root");
  PieceShape s;
  eng::Vec2 size = sprite->drawnSize();
  eng::Vec2 pivot = sprite->sprite ? sprite->sprite->pivot : eng::Vec2{0.5f, 0.5f};
  s.width = size.x;
  // The pivot is a fraction of the size and sits at the local origin. A 2 by 1 sprite with pivot
  // (0.5, 0.5) starts at (-1, 0); with pivot (0, 0) it starts at (0, 0.5), the middle of its left
  // edge.
  s.axisStart = {-pivot.x * size.x, (0.5f - pivot.y) * size.y};
  s.scale = piece->transform().localScale();
  // Written as a negated comparison so that NaN fails too. A piece without length would never
  // advance the covering loop in afterBuild.
  if (!(s.length() > 1e-4f) || !std::isfinite(s.length()))
    fail("segment template \"" + templatePath + "\" has no length along x");
  return s;
}

// Builds one copy of every template aside, to read their sizes before laying any out.
std::vector<PieceShape> measure(const std::vector<eng::TemplateRef>& templates, bool withPhysics) {
  std::string text = "{\"objects\": [";
  for (size_t i = 0; i < templates.size(); ++i) {
    eng::JsonWriter one;
    one.string(templates[i].path);
    text += (i ? ", " : "") + std::string("{\"template\": ") + one.text() + "}";
  }
  text += "]}";
  eng::JsonDocument doc = eng::JsonDocument::parse(text, "rope segment templates");
  // The copies live in a scene of their own that is released when this function returns, so
  // measuring leaves nothing under the rope. Shapes are matched to templates by root order, one
  // root for each template.
  std::unique_ptr<eng::Scene> aside = eng::SceneBuilder::buildScene("", doc.root());
  std::vector<PieceShape> shapes;
  const auto& roots = aside->roots();
  for (size_t i = 0; i < templates.size() && i < roots.size(); ++i)
    shapes.push_back(shapeOf(roots[i], templates[i].path, withPhysics));
  return shapes;
}

// 32-bit FNV-1a, relying on unsigned wraparound. Its result depends on the text alone, so the same
// object path gives the same seed on every load.
uint32_t hashText(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// Counterclockwise for positive degrees, matching the angles that atan2 yields in afterBuild.
eng::Vec2 rotated(eng::Vec2 v, float degrees) {
  float r = degrees / kRadToDeg;
  float c = std::cos(r), s = std::sin(r);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Pins a piece to a point given in rope coordinates. The point goes through world space because
// the piece and the body it hangs from each need it in their own local coordinates; both anchors
// then name the same spot and the joint starts without a pull.
eng::HingeJoint2D* hang(eng::GameObject* piece, eng::GameObject* rope, eng::Vec2 ropePoint,
                        eng::Rigidbody2D* to) {
  auto* j = piece->addComponent<eng::HingeJoint2D>();
  eng::Vec3 world = rope->transform().transformPoint(eng::Vec3(ropePoint));
  j->setAnchor(piece->transform().inverseTransformPoint(world).xy());
  if (to) {
    j->setConnectedBody(to);
    j->setConnectedAnchor(to->transform().inverseTransformPoint(world).xy());
  }
  // Hung from the world the pin is worked out where the rope is when the joint is made,
  // so a rope template placed anywhere hangs where it was put.
  return j;
}

}  // namespace

void Rope::afterBuild() {
  if (nodes.size() < 2) fail("a rope needs at least 2 nodes");
  if (SegmentsTemplates.empty()) fail("a rope needs at least one segment template");
  for (const eng::TemplateRef& t : SegmentsTemplates)
    if (t.empty()) fail("a segment template is not set");
  // The upper bound matters: at an overlap of 1 each step along the path would be zero, and no
  // number of pieces could cover it.
  if (!(overlapFactor >= 0 && overlapFactor < 1)) fail("overlapFactor must be from 0 to below 1");
  if (useBendLimit && bendLimit < 0) fail("bendLimit must not be negative");
  if (BreakableJoints && !(BreakForce > 0)) fail("BreakForce must be above 0");
  Path path(nodes);
  const float total = path.length();
  if (!(total > 1e-4f)) fail("the rope's nodes all lie at one point");

  const std::vector<PieceShape> shapes = measure(SegmentsTemplates, WithPhysics);
  const size_t kinds = shapes.size();
  // The low bit is forced on because the xorshift steps in nextKind would stay at zero for ever if
  // started there.
  uint32_t random = hashText(gameObject()->path()) | 1u;
  auto nextKind = [&](int i) -> size_t {
    if (SegmentsMode == SegmentSelectionMode::RoundRobin || kinds == 1)
      return static_cast<size_t>(i) % kinds;
    random ^= random << 13;
    random ^= random >> 17;
    random ^= random << 5;
    return random % kinds;
  };

  // Pieces in order until they cover the path: covered(n) = the steps of the first n - 1
  // plus the whole length of the last.
  const float f = overlapFactor;
  std::vector<size_t> kind;
  std::vector<float> covered;  // covered[i]: with pieces 0..i
  float steps = 0;
  // With a path of 6, pieces of length 1 and an overlap of 0.2, each step is 0.8 and covered runs
  // 1, 1.8, 2.6 up to 5.8 and 6.6, so eight pieces are taken. The small tolerance keeps float
  // rounding from adding a piece to a path that is already covered.
  while (covered.empty() || covered.back() < total - 1e-5f) {
    // Tested before each piece is added, so short pieces or an overlap close to 1 end in an error
    // instead of a huge chain.
    if (static_cast<int>(kind.size()) >= kMaxSegments)
      fail("the rope would need more than " + std::to_string(kMaxSegments) + " segments");
    kind.push_back(nextKind(static_cast<int>(kind.size())));
    float len = shapes[kind.back()].length();
    covered.push_back(steps + len);
    steps += len * (1 - f);
  }
  size_t n = kind.size();
  // In the example above seven pieces miss by 0.2 and eight overshoot by 0.6, so the last is
  // dropped. A tie keeps the longer chain, and a lone piece is never dropped.
  if (OverflowMode == LineOverflowMode::Round && n > 1 &&
      total - covered[n - 2] < covered[n - 1] - total)
    --n;
  kind.resize(n);
  // Scaling every piece by one factor scales the overlaps too, so the chain ends exactly at the
  // path's end: 6 / 5.8 stretches seven pieces, 6 / 6.6 shrinks eight.
  const float fit = OverflowMode == LineOverflowMode::Extend ? 1.0f : total / covered[n - 1];

  eng::GameObject* rope = gameObject();
  std::vector<eng::GameObject*> pieces;
  std::vector<float> lengths;
  float s = 0;
  for (size_t i = 0; i < n; ++i) {
    const PieceShape& shape = shapes[kind[i]];
    eng::Placement where;
    where.parent = rope;
    eng::GameObject* piece = eng::SceneBuilder::instantiate(SegmentsTemplates[kind[i]], where);
    piece->setName(kSegmentName + std::to_string(i));
    float len = shape.length() * fit;
    eng::Vec2 a = path.at(s);
    // A piece is straight, so it is aimed along the chord between the path points at its two ends
    // and cuts across a corner inside its span. Where the path doubles back the chord can vanish,
    // and the tangent then supplies a direction.
    eng::Vec2 dir = path.at(s + len) - a;
    if (dir.length() < 1e-6f) dir = path.tangent(s);
    float angle = std::atan2(dir.y, dir.x) * kRadToDeg;
    eng::Vec3 scale = shape.scale;
    scale.x *= fit;
    // The piece is positioned by its origin, not by its start end, so the scaled and turned offset
    // between the two is taken off to land the start end on the path.
    eng::Vec2 startOffset =
        rotated({shape.axisStart.x * scale.x, shape.axisStart.y * scale.y}, angle);
    eng::Vec2 at = a - startOffset;
    piece->transform().setLocalPose({at.x, at.y, piece->transform().localPosition().z}, angle,
                                    scale);
    pieces.push_back(piece);
    lengths.push_back(len);
    s += len * (1 - f);
  }

  // Returning here means that no hinges are added, so the hang, bend and break settings have no
  // effect on a rope that is only drawn.
  if (!WithPhysics) {
    for (eng::GameObject* piece : pieces) {
      for (auto* c : piece->getComponentsInChildren<eng::Collider2D>(true)) c->setEnabled(false);
      for (auto* j : piece->getComponentsInChildren<eng::Joint2D>(true)) j->setEnabled(false);
      for (auto* b : piece->getComponentsInChildren<eng::Rigidbody2D>(true)) b->setEnabled(false);
    }
    return;
  }

  // Cutting a segment takes its body out of the simulation, which does not wake the bodies
  // jointed to it: a rope that had come to rest would stay hanging in the air.
  for (eng::GameObject* piece : pieces)
    piece->getComponent<eng::Rigidbody2D>()->setSleepMode(eng::RigidbodySleepMode2D::NeverSleep);

  auto limit = [this](eng::HingeJoint2D* j) {
    if (useBendLimit) {
      j->setUseLimits(true);
      j->setLimits(static_cast<float>(-bendLimit), static_cast<float>(bendLimit));
    }
  };
  auto breakable = [this](eng::Joint2D* j) {
    if (BreakableJoints) j->setBreakForce(BreakForce);
  };
  for (size_t i = 1; i < n; ++i) {
    // Neighbours are pinned in the middle of their overlap (at the shared end without one).
    eng::GameObject* piece = pieces[i];
    const PieceShape& shape = shapes[kind[i]];
    // Half the overlap in rope units, divided by the scale to get the piece's own units. Length 1
    // and overlap 0.2 give 0.1 from the start end, or 0.2 local units at a scale of 0.5.
    float along = lengths[i - 1] * f * 0.5f / (shape.scale.x * fit);
    eng::Vec2 anchor{shape.axisStart.x + along, shape.axisStart.y};
    auto* j = piece->addComponent<eng::HingeJoint2D>();
    j->setAnchor(anchor);
    eng::GameObject* prev = pieces[i - 1];
    j->setConnectedBody(prev->getComponent<eng::Rigidbody2D>());
    // The previous piece may lie at another angle and scale, so its anchor is found by way of the
    // world point.
    eng::Vec3 world = piece->transform().transformPoint(eng::Vec3(anchor));
    j->setConnectedAnchor(prev->transform().inverseTransformPoint(world).xy());
    limit(j);
    breakable(j);
  }
  // The end pins get the break force but no bend limit, so the rope can swing freely about them.
  if (HangFirstSegment)
    breakable(hang(pieces.front(), rope, nodes.front().xy() + FirstSegmentConnectionAnchor,
                   FirstSegmentConnectedBody.get()));
  if (HangLastSegment)
    breakable(hang(pieces.back(), rope, nodes.back().xy() + LastSegmentConnectionAnchor,
                   LastSegmentConnectedBody.get()));
}

}  // namespace douse
