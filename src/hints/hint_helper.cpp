/*
 * Turns a recorded list of timed steps into a guided replay and, in test mode, turns taps back
 * into such a list. On awake the scene is sorted into lists of tappable parts, balloon generators
 * and bows; a pending replay then resolves each step to an object and sets a timer that freezes
 * the game. The tap filter and the bow callbacks compare the player's action with the step at
 * hintIndex, and stepDone() releases the game. Replay and recorder share the lists and the path
 * rules, so what one run writes the next can find.
 */
#include "hints/hint_helper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "core/constants.h"
#include "core/session.h"
#include "level/level_manager.h"
#include "level/level_root.h"
#include "mechanisms/bow.h"
#include "mechanisms/click_dismiss.h"
#include "mechanisms/gen_balloon.h"
#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/data/paths.h"
#include "platform/data/resources.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_builder.h"
#include "platform/time/time.h"
#include "platform/ui/event_system.h"
#include "ui/dialog_controller.h"

namespace douse {

// Returned by reference, so callers both read and set it. The value sits in the Session because
// the component that sets it isn't the one that reads it after the restart.
bool& HintHelper::reloadFromHintClick() {
  return Session::get().hintReplayPending;
}
bool& HintHelper::openEdit() {
  return Session::get().testMode;
}

ENG_COMPONENT(HintHelper, "HintHelper");

void HintHelper::reflect(eng::TypeBuilder<HintHelper>& t) {
  t.field("hintHand", &HintHelper::hintHand).field("hintMask", &HintHelper::hintMask);
}

// The file format -----------------------------------------------------------------------

namespace {

std::string jsonQuoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(c));
      out += esc;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Inclusive limit: a step at 600 is kept, one at 600.5 is left out.
constexpr float kMaxStepSeconds = 600;

}  // namespace

std::string HintBeanList::toJson() const {
  std::string out = "{\n  \"hints\": [";
  for (size_t i = 0; i < hints.size(); ++i) {
    const HintBean& b = hints[i];
    char time[32];
    // Four decimals first, then zeros go until one digit is left after the point: 5.85 is printed
    // as 5.8500 and cut to 5.85, while 4 is printed as 4.0000 and stops at 4.0.
    std::snprintf(time, sizeof time, "%.4f", static_cast<double>(b.time));
    // Trim to the shortest form that still has a decimal point: 2.3, 5.85, 4.0.
    std::string t = time;
    while (t.size() > 1 && t.back() == '0' && t[t.size() - 2] != '.') t.pop_back();
    // The comma goes before each entry except the first, as JSON allows none after the last.
    out += i ? ",\n" : "\n";
    out += "    {\n      \"time\": " + t + ",\n      \"index\": " + std::to_string(b.index) +
           ",\n      \"indexBalloonGen\": " + std::to_string(b.indexBalloonGen);
    // Path and drag are written only when set; parse() fills in the same defaults for missing
    // keys, so a list survives being written and read back.
    if (!b.path.empty()) out += ",\n      \"path\": " + jsonQuoted(b.path);
    if (b.drag) {
      auto point = [](eng::Vec2 p) {
        return "[" + eng::Log::concat(p.x) + ", " + eng::Log::concat(p.y) + "]";
      };
      out += ",\n      \"drag\": {\"from\": " + point(b.from) + ", \"to\": " + point(b.to) + "}";
    }
    out += "\n    }";
  }
  out += hints.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

// Two nested handlers decide how much an error costs. The inner one drops a single step and goes
// on with the next; the outer one catches text that can't be parsed or has no usable "hints", and
// the caller gets an empty list instead of an exception.
HintBeanList HintBeanList::parse(const std::string& text, const std::string& source,
                                 std::vector<std::string>* problems) {
  // A step left out is a warning (the replay goes on without it); a file not read, an error.
  auto report = [&](const std::string& what, bool wholeFile) {
    if (wholeFile)
      eng::Log::error(what);
    else
      eng::Log::warning(what);
    if (problems) problems->push_back(what);
  };
  HintBeanList list;
  try {
    eng::JsonDocument doc = eng::JsonDocument::parse(text, source);
    // Raised before the entry is read, so the number in a message is the entry's place in the
    // file, counted from 1, even when earlier entries were dropped.
    int n = 0;
    for (const eng::JsonNode& h : doc.root().at("hints").items()) {
      ++n;
      try {
        HintBean b;
        const eng::JsonNode& time = h.at("time");
        // The range test below is negated as a whole, so that a NaN, which fails both comparisons,
        // would be refused too.
        b.time = time.asFloat();
        // A step is due during the level: before its start or after hours is a broken file.
        if (!(b.time >= 0 && b.time <= kMaxStepSeconds))
          time.fail("a step's time is 0 to " + std::to_string(static_cast<int>(kMaxStepSeconds)) +
                    " seconds, found " + time.describe());
        b.index = h.getInt("index", HintHelper::UNDEFINEOBJ);
        b.indexBalloonGen = h.getInt("indexBalloonGen", HintHelper::UNDEFINEOBJ);
        b.path = h.getString("path", "");
        if (h.has("drag")) {
          const eng::JsonNode& d = h.at("drag");
          auto point = [](const eng::JsonNode& p) {
            if (p.items().size() != 2) p.fail("a point is [x, y]");
            return eng::Vec2(p.items()[0].asFloat(), p.items()[1].asFloat());
          };
          b.drag = true;
          b.from = point(d.at("from"));
          b.to = point(d.at("to"));
        }
        // Comes last, so an error in a field above skips it and no half-read step gets into the
        // list.
        list.hints.push_back(b);
      } catch (const eng::DataError& e) {
        report("hint step " + std::to_string(n) + " left out: " + e.what(), false);
      }
    }
  } catch (const eng::DataError& e) {
    report(std::string("hint file not read: ") + e.what(), true);
  }
  return list;
}

// Paths ---------------------------------------------------------------------------------

std::string HintHelper::sectionOf(const std::string& scene) {
  // The "_" is part of the comparison so that a section named "Bow" claims "Bow_2" but not
  // "Bowl_2".
  try {
    if (LevelManager::getSectionCount() > 0) {
      const std::string& name = LevelManager::getCurrentSection().name;
      if (scene.rfind(name + "_", 0) == 0) return name;
    }
  } catch (const std::out_of_range&) {
    // No current section: named from the scene below.
  }
  // "Pack_A_7" gives "Pack_A"; a name without "_" is its own section.
  size_t cut = scene.rfind('_');
  return cut == std::string::npos ? scene : scene.substr(0, cut);
}

std::string HintHelper::hintResource(const std::string& section, const std::string& scene) {
  return "Hints/Release/" + section + "/" + scene;
}

// The resource name has no extension, which is how startReplay() passes it to Resources; only the
// file on disk gets ".json".
std::string HintHelper::recordingFile(const std::string& section, const std::string& scene) {
  return (eng::Paths::assetsDir() / (hintResource(section, scene) + ".json")).string();
}

// The lists -----------------------------------------------------------------------------

namespace {

// Visits each parent before its children, in child order. A part's index in a hint file is its
// position in this order, so adding, removing or moving objects in the scene can shift the indices
// of existing files. One object may enter several lists; the starting object itself enters none.
void walk(eng::GameObject* o, std::vector<eng::Ref<eng::GameObject>>& clickables,
          std::vector<eng::Ref<GenBalloon>>& generators, std::vector<eng::Ref<Bow>>& bows) {
  for (eng::GameObject* c : o->children()) {
    if (c->name() == "Man" || c->name() == "Water") continue;  // never searched, nor below
    if (c->compareTag(Constants::Tag::Tag_Clickable)) clickables.emplace_back(c);
    if (GenBalloon* g = c->getComponent<GenBalloon>()) generators.emplace_back(g);
    if (Bow* b = c->getComponent<Bow>()) bows.emplace_back(b);
    walk(c, clickables, generators, bows);
  }
}

// The first root of that name wins; without one the lists stay empty.
eng::GameObject* spritesRoot() {
  for (eng::GameObject* r : eng::SceneManager::activeScene().roots())
    if (r->name() == "sprites") return r;
  return nullptr;
}

}  // namespace

void HintHelper::buildLists() {
  clickableObjs.clear();
  genBalloonObjs.clear();
  bows_.clear();
  if (eng::GameObject* sprites = spritesRoot()) walk(sprites, clickableObjs, genBalloonObjs, bows_);
  // genBalloonObjs, genedBalloonObjs and genPaths_ run in parallel: slot i stands for the same
  // generator in all three. The balloon slots start empty and are filled by onGenBalloon().
  genedBalloonObjs.assign(genBalloonObjs.size(), nullptr);
  genPaths_.clear();
  // Read now, while the generator is sure to be there; its entry in genBalloonObjs is emptied
  // later, but its path is still needed to record its balloon.
  for (const auto& g : genBalloonObjs) genPaths_.push_back(g->gameObject()->path());
  for (const auto& g : genBalloonObjs) {
    g->onGenBalloon.connect(this, [this](eng::GameObject* gen, eng::GameObject* balloon) {
      onGenBalloon(gen, balloon);
    });
  }
  for (const auto& b : bows_) {
    Bow* bow = b.get();
    bow->fired.connect(this, [this, bow] { onBowFired(bow); });
    // During a hint the bow shoots only when its drag step holds the game.
    bow->setFireFilter(this, [this, bow] {
      const HintBean* d = awaitedDrag();
      return !isInHint || (d && holding_ && awaited() == bow->gameObject());
    });
  }
}

void HintHelper::awake() {
  buildLists();
  LevelRoot* level = LevelRoot::current();
  if (ClickDismiss* cd = level ? level->tapHandler.get() : nullptr) {
    // During a hint the replay decides: only the part the hand points at goes, and only
    // while the replay holds the game for it.
    cd->setTapFilter(this, [this](eng::GameObject* hit) { return !isInHint || check(hit); });
    // Only notes the removal and its frame; lateUpdate() does the recording.
    cd->onDismiss.connect(this, [this](eng::GameObject* o) {
      if (!openEdit()) return;
      removedNow_ = o;
      removedFrame_ = eng::Time::frameCount();
    });
  }
  // Must follow buildLists(), as the steps are looked up in its lists.
  if (reloadFromHintClick()) startReplay();
}

// The replay ----------------------------------------------------------------------------

void HintHelper::startReplay() {
  if (eng::GameObject* m = hintMask.get()) m->setActive(true);
  // Cleared at once, so the flag serves one restart and a later plain restart plays without a
  // hint.
  reloadFromHintClick() = false;
  isInHint = true;
  hintObj.clear();
  hintSteps_.clear();
  hintIndex = 0;
  problems_.clear();
  std::string scene = eng::SceneManager::activeSceneName();
  std::string resource = hintResource(sectionOf(scene), scene);
  std::optional<std::string> text = eng::Resources::readText(resource);
  if (!text) {
    std::string what = "no hint for " + scene + ": " + resource + " does not exist";
    eng::Log::warning(what);
    problems_.push_back(what);
    return;
  }
  // awaited(), awaitedDrag() and check() treat the replay as absent until this is set.
  replayLoaded_ = true;
  std::string file = resource + ".json";
  // Steps dropped by the parser and steps dropped below end up in the same problem list.
  replayList_ = HintBeanList::parse(*text, file, &problems_);
  const HintBeanList& list = replayList_;
  for (size_t n = 0; n < list.hints.size(); ++n) {
    const HintBean& b = list.hints[n];
    eng::GameObject* target =
        b.drag ? bowOf(b) : stepTarget(b, file + ": step " + std::to_string(n + 1));
    if (!target) {
      // A file that no longer matches its scene: the step would hold the game for a part
      // that is not there, so it is left out.
      std::string what =
          file + ": step " + std::to_string(n + 1) + " at " + eng::Log::concat(b.time) + " s " +
          (b.drag ? "drags a bow" + (b.path.empty() ? std::string() : " at " + b.path) +
                        ", but the scene has none"
                  : "names no part of the scene (index " + std::to_string(b.index) + " of " +
                        std::to_string(clickableObjs.size()) + " tappable parts, generator " +
                        std::to_string(b.indexBalloonGen) + " of " +
                        std::to_string(genBalloonObjs.size()) +
                        (b.path.empty() ? std::string() : ", path \"" + b.path + "\"") + ")") +
          "; left out";
      eng::Log::error(what);
      problems_.push_back(what);
      continue;
    }
    // The object and its step are added together, so index k fits both vectors. Steps left out
    // above take no slot, and hintIndex never has to skip one.
    hintObj.emplace_back(target);
    hintSteps_.push_back(b);
    size_t k = hintObj.size() - 1;
    // The delay runs in game time, so the later timers stand still while a step holds the game:
    // with steps at 2.3 and 4.0, the second comes due 1.7 game seconds after the first is done.
    // The callback keeps k rather than the object, since onGenBalloon() may have put a balloon in
    // that slot by then.
    invoke(b.time, [this, k] {
      eng::Time::setTimeScale(0);
      holding_ = true;
      // Starts the drag showing from the press point, not from where the last one stopped.
      dragShown_ = 0;
      if (eng::GameObject* hand = hintHand.get()) {
        hand->setActive(true);
        const HintBean& step = hintSteps_[k];
        if (step.drag)
          hand->transform().setPosition({step.from.x, step.from.y, 0});
        else if (eng::GameObject* t = hintObj[k].get())
          hand->transform().setPosition(t->transform().position());
      }
    });
  }
}

// A path that matches no bow gives null, not the first bow, and the caller then drops the step.
eng::GameObject* HintHelper::bowOf(const HintBean& b) const {
  for (const auto& bow : bows_)
    if (bow && (b.path.empty() || bow->gameObject()->path() == b.path)) return bow->gameObject();
  return nullptr;
}

eng::GameObject* HintHelper::stepTarget(const HintBean& b, const std::string& step) {
  // By index, as files have always named the part.
  eng::GameObject* byIndex = nullptr;
  std::string indexPath;
  // The clickable index takes precedence: when it is set, the generator index isn't looked at,
  // even if the clickable one is out of range.
  if (b.index != UNDEFINEOBJ) {
    if (b.index >= 0 && b.index < static_cast<int>(clickableObjs.size()))
      byIndex = clickableObjs[static_cast<size_t>(b.index)].get();
    if (byIndex) indexPath = byIndex->path();
  } else if (b.indexBalloonGen >= 0 && b.indexBalloonGen < static_cast<int>(genPaths_.size())) {
    if (GenBalloon* g = genBalloonObjs[static_cast<size_t>(b.indexBalloonGen)].get())
      byIndex = g->gameObject();
    indexPath = genPaths_[static_cast<size_t>(b.indexBalloonGen)];
  }
  if (b.path.empty()) return byIndex;
  // By path: a tappable part, or a generator for a balloon step.
  eng::GameObject* byPath = nullptr;
  for (const auto& c : clickableObjs)
    if (!byPath && c && c->path() == b.path) byPath = c.get();
  for (size_t i = 0; !byPath && i < genPaths_.size(); ++i)
    if (genPaths_[i] == b.path && genBalloonObjs[i]) byPath = genBalloonObjs[i]->gameObject();
  // If the index names sprites/A and the path sprites/B, the problem is noted and B is returned;
  // if nothing is found at sprites/B, it is noted and A is returned. An index that names nothing
  // raises no problem here as long as the path matches.
  if (byIndex && byPath != byIndex) {
    std::string what = step + ": its index names " + indexPath + " but its path is " + b.path +
                       (byPath ? "" : ", which is no tappable part or generator");
    eng::Log::error(what);
    problems_.push_back(what);
  }
  return byPath ? byPath : byIndex;
}

// More than a test: on a match it also finishes the step, so the game is running again and the
// next step is awaited when it returns true. Ask it once for each tap.
bool HintHelper::check(eng::GameObject* clickedObj) {
  if (eng::Time::timeScale() != 0) return false;
  if (!replayLoaded_ || hintIndex >= static_cast<int>(hintObj.size())) return false;
  if (awaitedDrag()) return false;  // a drag is done by the shot, not by a tap
  if (hintObj[static_cast<size_t>(hintIndex)].get() != clickedObj) return false;
  stepDone();
  return true;
}

// Shared end of tap and drag steps. Setting the time scale back to 1 also lets the timers of the
// remaining steps run on.
void HintHelper::stepDone() {
  if (eng::GameObject* hand = hintHand.get()) hand->setActive(false);
  eng::Time::setTimeScale(1);
  holding_ = false;
  ++hintIndex;
}

// Shots outside a held drag step, such as those in normal play, change nothing.
void HintHelper::onBowFired(Bow* bow) {
  if (!holding_ || !awaitedDrag() || awaited() != bow->gameObject()) return;
  stepDone();
}

eng::GameObject* HintHelper::awaited() const {
  if (!replayLoaded_ || hintIndex >= static_cast<int>(hintObj.size())) return nullptr;
  return hintObj[static_cast<size_t>(hintIndex)].get();
}

// The pointer leads into hintSteps_, so use it at once and don't keep it across startReplay(),
// which clears that vector.
const HintBean* HintHelper::awaitedDrag() const {
  if (!replayLoaded_ || hintIndex >= static_cast<int>(hintSteps_.size())) return nullptr;
  const HintBean& b = hintSteps_[static_cast<size_t>(hintIndex)];
  return b.drag ? &b : nullptr;
}

void HintHelper::update() {
  // The hand shows a held drag over and over in real time, the game being paused.
  const HintBean* d = holding_ ? awaitedDrag() : nullptr;
  eng::GameObject* hand = hintHand.get();
  if (!d || !hand) return;
  dragShown_ = std::fmod(dragShown_ + eng::Time::unscaledDeltaTime(), kDragShowSeconds);
  // With a showing of 1.8 s the divisor is 1.0: the hand rests for 0.3 s, moves for 1 s and rests
  // for the last 0.5 s. At 0.8 s t is 0.5, which the easing below raises to 0.75, so the pull
  // starts fast and slows down.
  float t = std::clamp((dragShown_ - 0.3f) / (kDragShowSeconds - 0.8f), 0.0f, 1.0f);
  t = 1 - (1 - t) * (1 - t);  // ease-out
  eng::Vec2 at = eng::Vec2::lerp(d->from, d->to, t);
  hand->transform().setPosition({at.x, at.y, 0});
}

void HintHelper::onGenBalloon(eng::GameObject* genBalloon, eng::GameObject* balloon) {
  for (size_t i = 0; i < genBalloonObjs.size(); ++i) {
    GenBalloon* g = genBalloonObjs[i].get();
    if (!g || g->gameObject() != genBalloon) continue;
    // Kept with or without a replay, as record() finds a tapped balloon through this slot.
    genedBalloonObjs[i] = balloon;
    if (replayLoaded_) {
      for (auto& step : hintObj) {
        if (step.get() == genBalloon) {
          step = balloon;  // the step waits for the balloon, and the hand goes to it
          break;
        }
      }
    }
    // The slot is emptied, not erased, so the indices of the other generators stay valid. A
    // further balloon from this generator finds no match and is ignored.
    genBalloonObjs[i] = nullptr;
    return;
  }
}

void HintHelper::onHint() {
  // Set before the restart, because the new scene's awake() reads it.
  reloadFromHintClick() = true;
  LevelManager::playGame();
}

// The recorder --------------------------------------------------------------------------

void HintHelper::lateUpdate() {
  if (!openEdit()) return;
  // Taken and cleared ahead of the early returns, so a removal that isn't recorded now can't be
  // mistaken for a later tap's part.
  eng::Ref<eng::GameObject> removed = removedNow_;
  bool removedNow = removed && removedFrame_ == eng::Time::frameCount();
  removedNow_ = nullptr;
  if (!eng::Input::pointerDown()) return;
  // Presses meant for a dialog or the interface are no part of the solution.
  if (DialogController* dc = DialogController::instance.get(); dc && dc->IsDialogShowing()) return;
  if (eng::EventSystem::isPointerOverUI()) return;
  // After the frame's updates: the part the tap removed is already switched off, so it is
  // taken from the removal; otherwise the first clickable shape under the pointer.
  eng::GameObject* part = removedNow ? removed.get() : nullptr;
  if (!part) {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    part = ClickDismiss::clickableAt(cam->screenToWorldPoint(eng::Input::pointerPosition()).xy());
  }
  if (part) record(part);
}

void HintHelper::record(eng::GameObject* part) {
  HintBean bean;
  // The same game clock the replay timers run on, so a recorded time can serve directly as a
  // delay.
  bean.time = static_cast<float>(eng::Time::timeSinceLevelLoad());
  for (size_t i = 0; i < clickableObjs.size(); ++i)
    if (clickableObjs[i].get() == part) bean.index = static_cast<int>(i);
  if (bean.index == UNDEFINEOBJ) eng::Log::error("查找对象出错!");
  // A balloon made during play isn't in clickableObjs, which was filled at awake, so it is known
  // by the generator that made it.
  for (size_t i = 0; i < genedBalloonObjs.size(); ++i)
    if (genedBalloonObjs[i].get() == part) bean.indexBalloonGen = static_cast<int>(i);
  if (bean.indexBalloonGen == UNDEFINEOBJ) eng::Log::error("查找balloon出错!");
  // Follows the order in stepTarget(). A balloon step stores its generator's path because the
  // balloon doesn't exist yet when a replay looks up its steps.
  if (bean.index != UNDEFINEOBJ)
    bean.path = part->path();
  else if (bean.indexBalloonGen != UNDEFINEOBJ)
    bean.path = genPaths_[static_cast<size_t>(bean.indexBalloonGen)];
  eng::Log::info("Object Click index is ", bean.index);
  eng::Log::info("Object Click Time is ", bean.time);
  eng::Log::error("zvk:hint:", bean.index, ":", bean.time);
  hintList.hints.push_back(bean);  // each recording run of a level starts a new list
  std::string scene = eng::SceneManager::activeSceneName();
  std::string file = recordingFile(sectionOf(scene), scene);
  // With an error code a failed creation doesn't throw; the stream then fails to open and the
  // message below reports it.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  // The whole list is written again at each tap, so the file holds a complete recording whenever
  // the run is stopped.
  std::ofstream out(file, std::ios::trunc);
  if (out) out << hintList.toJson();
  // Catches a file that didn't open as well as a failed write.
  if (!out) {
    eng::Log::error("hint recording not written: cannot write ", file);
    return;
  }
  eng::Log::info("hint recorded into ", file);
}

}  // namespace douse
