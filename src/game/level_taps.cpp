/*
 * Plans and plays taps on a running level and judges the state the level is in. randomTaps() turns
 * a scene, seed and run number into a list in time order; a TapPlayer takes such a list, or one
 * that names parts by path, and its update() makes the taps that are due, using tappableGroups()
 * to pick a part and pointOn() to pick a spot on it. manOffPlayfield() measures the man against
 * the camera's view. StillWatch::start() has to run before changes(), which compares the parts
 * with what start() recorded.
 */
#include "game/level_taps.h"

#include <algorithm>
#include <cmath>

#include "level/man.h"
#include "level/out_of_level.h"
#include "level/telegraphed.h"
#include "mechanisms/click_dismiss.h"
#include "mechanisms/gen_balloon.h"
#include "mechanisms/rope.h"
#include "platform/base/log.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene/find.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"

namespace douse {

namespace {

// How far a part may settle by itself in the first seconds and still count as still.
constexpr float kStillDistance = 0.1f;  // units (10 px)
constexpr float kStillDegrees = 5;
constexpr float kStillScale = 0.05f;  // of its size

/// splitmix64: small, and the same on every standard library.
struct Random {
  uint64_t state;
  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Drops 11 of the 64 bits, leaving 53, which a double holds exactly, then divides by 2 to the
  // 53rd. The result is at least 0 and below 1, as the index sums further down need.
  double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
};

uint64_t hashText(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

eng::GameObject* spritesRoot() {
  for (eng::GameObject* r : eng::SceneManager::activeScene().roots())
    if (r->name() == "sprites") return r;
  return nullptr;
}

bool skipped(const eng::GameObject* o) {
  return o->name() == "Man" || o->name() == "Water";
}

void walkTappable(eng::GameObject* o, std::vector<eng::GameObject*>& out) {
  for (eng::GameObject* c : o->children()) {
    if (skipped(c) || !c->activeInHierarchy()) continue;
    if (c->compareTag("clickable")) out.push_back(c);
    walkTappable(c, out);
  }
}

bool onScreen(eng::Vec2 screen) {
  eng::Vec2 size = eng::Screen::size();
  return screen.x >= 0 && screen.y >= 0 && screen.x <= size.x && screen.y <= size.y;
}

/// A point of `part`'s hit area, picked by (u, v) in its colliders' bounds, that a tap there
/// would land on it; else its position.
eng::Vec2 pointOn(eng::GameObject* part, double u, double v) {
  eng::Vec2 at = part->transform().position().xy();
  std::vector<eng::Collider2D*> colliders = part->getComponents<eng::Collider2D>();
  // The bounds can include spots that miss the shape or are covered by another part, so up to
  // eight points per collider are tried. Round 0 uses the draws as they are. With u = 0.5, round 1
  // keeps the fraction of 1.118, so a box starting at x = 2 and 4 wide is tried near x = 2.47.
  for (int k = 0; k < 8; ++k) {
    for (eng::Collider2D* c : colliders) {
      if (!c->isAttached()) continue;
      eng::Rect b = c->bounds();
      // Golden-ratio steps from the first draw: other points of the box, still deterministic.
      double du = std::fmod(u + k * 0.6180339887, 1.0), dv = std::fmod(v + k * 0.7548776662, 1.0);
      eng::Vec2 p{b.x + static_cast<float>(du) * b.width, b.y + static_cast<float>(dv) * b.height};
      if (ClickDismiss::clickableAt(p) == part) return p;
    }
  }
  return at;
}

}  // namespace

std::vector<PlannedTap> randomTaps(const std::string& scene, uint64_t seed, int run,
                                   double horizon) {
  Random r{hashText(scene) ^ (seed * 0x2545F4914F6CDD1Dull) ^ (static_cast<uint64_t>(run) << 32)};
  r.next();
  // unit() stays below 1, so the product truncates to 0 to 5 and n is 1 to 6; a draw of 0.5 gives
  // 4.
  int n = 1 + static_cast<int>(r.unit() * 6);
  std::vector<PlannedTap> taps(static_cast<size_t>(n));
  for (PlannedTap& t : taps) {
    // The draws come in a fixed order from one stream, so adding or reordering one changes the
    // plans of existing seeds.
    t.time = r.unit() * horizon;
    t.pick = r.unit();
    t.member = r.unit();
    t.u = r.unit();
    t.v = r.unit();
  }
  // TapPlayer::update() stops at the first tap not yet due, so in an unsorted list a late tap
  // would hold back earlier ones.
  std::sort(taps.begin(), taps.end(),
            [](const PlannedTap& a, const PlannedTap& b) { return a.time < b.time; });
  return taps;
}

std::vector<std::vector<eng::GameObject*>> tappableGroups() {
  std::vector<eng::GameObject*> parts;
  if (eng::GameObject* sprites = spritesRoot()) walkTappable(sprites, parts);
  eng::Camera* cam = eng::Camera::main();
  std::vector<std::vector<eng::GameObject*>> groups;
  std::vector<const eng::GameObject*> owners;
  for (eng::GameObject* p : parts) {
    if (cam && !onScreen(cam->worldToScreenPoint(p->transform().position()))) continue;
    const eng::GameObject* owner = p;
    // Links under a Rope are grouped by their parent: a rope of ten links beside one post makes
    // two groups, so a random pick falls on the rope half the time and not ten times in eleven.
    // Groups keep the order of the walk, not of pointer values, which keeps picks repeatable.
    if (eng::GameObject* up = p->parent(); up && up->getComponent<Rope>()) owner = up;
    auto at = std::find(owners.begin(), owners.end(), owner);
    if (at == owners.end()) {
      owners.push_back(owner);
      groups.push_back({p});
    } else {
      groups[static_cast<size_t>(at - owners.begin())].push_back(p);
    }
  }
  return groups;
}

TapPlayer::TapPlayer(std::vector<PlannedTap> taps)
    : taps_(std::move(taps)),
      balloons_(std::make_shared<std::map<std::string, eng::Ref<eng::GameObject>>>()) {
  for (GenBalloon* g : eng::findObjectsOfType<GenBalloon>(true)) {
    std::string path = g->gameObject()->path();
    // The callbacks share ownership of the map, so a generator that fires after the player is gone
    // still writes to a live map. Each path keeps its latest balloon, and generators made after
    // this constructor are not followed.
    auto balloons = balloons_;
    g->onGenBalloon.connect([balloons, path](eng::GameObject*, eng::GameObject* balloon) {
      (*balloons)[path] = balloon;
    });
  }
}

void TapPlayer::update(ClickDismiss* tap, std::vector<std::string>& problems) {
  eng::Camera* cam = eng::Camera::main();
  // Catches up on the taps that fell due since the last call. next_ moves on before a tap can
  // fail, so each is tried once; without a tap handler or camera it is spent with no problem
  // reported.
  while (next_ < taps_.size() && eng::Time::timeSinceLevelLoad() >= taps_[next_].time) {
    const PlannedTap& t = taps_[next_++];
    if (!tap || !cam) continue;
    eng::GameObject* part = nullptr;
    if (t.path.empty()) {
      std::vector<std::vector<eng::GameObject*>> groups = tappableGroups();
      if (groups.empty()) {  // nothing left to tap: a tap on nothing
        log_.push_back(eng::Log::concat(std::round(t.time * 100) / 100) + " s nothing");
        continue;
      }
      const auto& g =
          groups[std::min(groups.size() - 1, static_cast<size_t>(t.pick * groups.size()))];
      part = g[std::min(g.size() - 1, static_cast<size_t>(t.member * g.size()))];
    } else {
      part = eng::GameObject::find(t.path);
      // A generator that has made a balloon is replaced by it even when the balloon is gone: the
      // null then counts as a problem, and the generator is not tapped instead.
      if (auto b = balloons_->find(t.path); b != balloons_->end()) part = b->second.get();
      if (!part || !part->activeInHierarchy()) {
        problems.push_back("the tap at " + eng::Log::concat(t.time) + " s finds no " + t.path);
        continue;
      }
    }
    eng::Vec2 screen = cam->worldToScreenPoint(eng::Vec3(pointOn(part, t.u, t.v)));
    if (!t.path.empty() && !onScreen(screen)) {
      problems.push_back("the tap at " + eng::Log::concat(t.time) + " s finds " + t.path +
                         " off the screen");
      continue;
    }
    log_.push_back(eng::Log::concat(std::round(t.time * 100) / 100) + " s " + part->path());
    tap->tapAt(screen);
  }
}

bool manOffPlayfield() {
  Man* man = eng::findObjectOfType<Man>(true);
  const eng::Camera* cam = eng::Camera::main();
  if (!man || !cam) return false;
  // Off when no part still joined to him overlaps the camera's view, as the level's rule has it.
  bool any = false;
  eng::Vec2 lo, hi;
  for (eng::GameObject* part : man->gameObject()->children()) {
    if (!part->activeInHierarchy() || !part->getComponent<eng::Rigidbody2D>()) continue;
    for (eng::Collider2D* c : part->getComponents<eng::Collider2D>()) {
      if (!c->enabled() || !c->isAttached()) continue;
      eng::Rect b = c->bounds();
      // The first box sets the corners outright; growing them from their initial values could
      // stretch the area to a place where no part is.
      lo = any ? eng::Vec2{std::min(lo.x, b.x), std::min(lo.y, b.y)} : eng::Vec2{b.x, b.y};
      hi = any ? eng::Vec2{std::max(hi.x, b.xMax()), std::max(hi.y, b.yMax())}
               : eng::Vec2{b.xMax(), b.yMax()};
      any = true;
    }
  }
  if (!any) return false;
  const eng::Vec3 vlo = cam->viewportToWorldPoint({0, 0});
  const eng::Vec3 vhi = cam->viewportToWorldPoint({1, 1});
  const eng::Rect view{vlo.x, vlo.y, vhi.x - vlo.x, vhi.y - vlo.y};
  const eng::Rect body{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return OutOfLevel::sideOf(view, body) != OutOfLevel::Side::Inside;
}

void StillWatch::start() {
  seen_.clear();
  eng::GameObject* sprites = spritesRoot();
  if (!sprites) return;
  std::vector<eng::GameObject*> stack(sprites->children().rbegin(), sprites->children().rend());
  while (!stack.empty()) {
    eng::GameObject* o = stack.back();
    stack.pop_back();
    if (skipped(o) || !o->activeInHierarchy() || o->getComponent<Telegraphed>()) continue;
    // A rope's links give a little under their load and sway; what the rope holds is watched.
    if (o->parent() && o->parent()->getComponent<Rope>()) continue;
    if (o->getComponent<eng::Collider2D>()) {
      const eng::Transform& t = o->transform();
      seen_.push_back({o, o->path(), t.position().xy(), t.rotation(), t.lossyScale().xy()});
    }
    for (auto c = o->children().rbegin(); c != o->children().rend(); ++c) stack.push_back(*c);
  }
}

std::vector<std::string> StillWatch::changes() const {
  std::vector<std::string> out;
  for (const Seen& s : seen_) {
    eng::GameObject* o = s.object.get();
    if (!o || !o->activeInHierarchy()) {
      out.push_back(s.path + " vanished");
      continue;
    }
    const eng::Transform& t = o->transform();
    float moved = (t.position().xy() - s.position).length();
    // remainder() folds the difference into -180 to 180, so a turn from 359 to 1 degrees counts as
    // 2 and not 358.
    float turned = std::fabs(std::remainder(t.rotation() - s.rotation, 360.0f));
    eng::Vec2 sc = t.lossyScale().xy();
    // The margin follows the recorded size, so a part at scale 2 may change by up to 0.1 on an
    // axis; fabs covers mirrored parts, whose scale is negative.
    bool resized = std::fabs(sc.x - s.scale.x) > kStillScale * std::fabs(s.scale.x) ||
                   std::fabs(sc.y - s.scale.y) > kStillScale * std::fabs(s.scale.y);
    if (moved > kStillDistance)
      out.push_back(s.path + " moved " + eng::Log::concat(std::round(moved * 100) / 100) +
                    " units");
    else if (turned > kStillDegrees)
      out.push_back(s.path + " turned " + eng::Log::concat(std::round(turned)) + " degrees");
    else if (resized)
      out.push_back(s.path + " changed size");
  }
  return out;
}

}  // namespace douse
