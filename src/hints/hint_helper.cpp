#include "hints/hint_helper.h"

#include <cstdio>
#include <fstream>

#include "core/constants.h"
#include "level/level_manager.h"
#include "mechanisms/click_dismiss.h"
#include "mechanisms/gen_balloon.h"
#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/data/paths.h"
#include "platform/data/resources.h"
#include "platform/scene/find.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_builder.h"
#include "platform/time/time.h"

namespace douse {

ENG_COMPONENT(HintHelper, "HintHelper");

void HintHelper::reflect(eng::TypeBuilder<HintHelper>& t) {
  t.field("hintHand", &HintHelper::hintHand).field("hintMask", &HintHelper::hintMask);
}

// The file format -----------------------------------------------------------------------

std::string HintBeanList::toJson() const {
  std::string out = "{\n  \"hints\": [";
  for (size_t i = 0; i < hints.size(); ++i) {
    const HintBean& b = hints[i];
    char time[32];
    std::snprintf(time, sizeof time, "%.4f", static_cast<double>(b.time));
    // Trim to the shortest form that still has a decimal point: 2.3, 5.85, 4.0.
    std::string t = time;
    while (t.size() > 1 && t.back() == '0' && t[t.size() - 2] != '.') t.pop_back();
    out += i ? ",\n" : "\n";
    out += "    {\n      \"time\": " + t + ",\n      \"index\": " + std::to_string(b.index) +
           ",\n      \"indexBalloonGen\": " + std::to_string(b.indexBalloonGen) + "\n    }";
  }
  out += hints.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

HintBeanList HintBeanList::parse(const std::string& text, const std::string& source) {
  HintBeanList list;
  try {
    eng::JsonDocument doc = eng::JsonDocument::parse(text, source);
    for (const eng::JsonNode& h : doc.root().at("hints").items()) {
      try {
        HintBean b;
        b.time = h.at("time").asFloat();
        b.index = h.getInt("index", HintHelper::UNDEFINEOBJ);
        b.indexBalloonGen = h.getInt("indexBalloonGen", -1);
        list.hints.push_back(b);
      } catch (const eng::DataError& e) {
        eng::Log::error("hint step left out: ", e.what());
      }
    }
  } catch (const eng::DataError& e) {
    eng::Log::error("hint file not read: ", e.what());
  }
  return list;
}

// Paths ---------------------------------------------------------------------------------

std::string HintHelper::hintResource(const std::string& section, const std::string& scene) {
  return "Hints/Release/" + section + "/" + scene;
}

std::string HintHelper::recordingFile(const std::string& section, const std::string& scene) {
  // Into the very folder the replay reads, so a recording is found on any file system.
  return (eng::Paths::assetsDir() / "Hints" / "Release" / section / (scene + ".json")).string();
}

// The lists -----------------------------------------------------------------------------

namespace {

void walk(eng::GameObject* o, std::vector<eng::Ref<eng::GameObject>>& clickables,
          std::vector<eng::Ref<GenBalloon>>& generators) {
  for (eng::GameObject* c : o->children()) {
    if (c->name() == "Man" || c->name() == "Water") continue;  // never searched, nor below
    if (c->compareTag(Constants::Tag::Tag_Clickable)) clickables.emplace_back(c);
    if (GenBalloon* g = c->getComponent<GenBalloon>()) generators.emplace_back(g);
    walk(c, clickables, generators);
  }
}

eng::GameObject* spritesRoot() {
  for (eng::GameObject* r : eng::SceneManager::activeScene().roots())
    if (r->name() == "sprites") return r;
  return nullptr;
}

}  // namespace

void HintHelper::buildLists() {
  clickableObjs.clear();
  genBalloonObjs.clear();
  if (eng::GameObject* sprites = spritesRoot()) walk(sprites, clickableObjs, genBalloonObjs);
  genedBalloonObjs.assign(genBalloonObjs.size(), nullptr);
  for (const auto& g : genBalloonObjs) {
    g->onGenBalloon.connect(this, [this](eng::GameObject* gen, eng::GameObject* balloon) {
      onGenBalloon(gen, balloon);
    });
  }
}

void HintHelper::awake() {
  buildLists();
  if (ClickDismiss* cd = eng::findObjectOfType<ClickDismiss>(true)) {
    cd->onDismiss.connect(this, [this](eng::GameObject* o) {
      if (openEdit) {
        recordTap_ = o;
        record();
      }
    });
  }
  if (reloadFromHintClick) startReplay();
}

// The replay ----------------------------------------------------------------------------

void HintHelper::startReplay() {
  if (eng::GameObject* m = hintMask.get()) m->setActive(true);
  reloadFromHintClick = false;
  isInHint = true;
  hintObj.clear();
  hintIndex = 0;
  std::string section =
      LevelManager::getSectionCount() > 0 ? LevelManager::getCurrentSection().name : "";
  std::string scene = eng::SceneManager::activeSceneName();
  std::string resource = hintResource(section, scene);
  std::optional<std::string> text = eng::Resources::readText(resource);
  if (!text) {
    eng::Log::warning("no hint for ", scene, " (", resource, ")");
    return;
  }
  replayLoaded_ = true;
  HintBeanList list = HintBeanList::parse(*text, resource + ".json");
  for (const HintBean& b : list.hints) {
    eng::GameObject* target = nullptr;
    if (b.index != UNDEFINEOBJ) {
      if (b.index >= 0 && b.index < static_cast<int>(clickableObjs.size()))
        target = clickableObjs[b.index].get();
    } else if (b.indexBalloonGen != UNDEFINEOBJ) {
      if (b.indexBalloonGen >= 0 && b.indexBalloonGen < static_cast<int>(genBalloonObjs.size()))
        if (GenBalloon* g = genBalloonObjs[b.indexBalloonGen].get()) target = g->gameObject();
    }
    if (!target) {
      // A file that no longer matches its scene: the step would hold the game for a part
      // that is not there, so it is left out.
      eng::Log::error(resource, ": step at ", b.time, " s names no part of the scene (index ",
                      b.index, ", generator ", b.indexBalloonGen, "); left out");
      continue;
    }
    hintObj.emplace_back(target);
    size_t k = hintObj.size() - 1;
    invoke(b.time, [this, k] {
      eng::Time::setTimeScale(0);
      holding_ = true;
      eng::GameObject* t = k < hintObj.size() ? hintObj[k].get() : nullptr;
      if (eng::GameObject* hand = hintHand.get()) {
        hand->setActive(true);
        if (t) hand->transform().setPosition(t->transform().position());
      }
    });
  }
}

bool HintHelper::check(eng::GameObject* clickedObj) {
  if (eng::Time::timeScale() != 0) return false;
  if (!replayLoaded_ || hintIndex >= static_cast<int>(hintObj.size())) return false;
  if (hintObj[static_cast<size_t>(hintIndex)].get() != clickedObj) return false;
  if (eng::GameObject* hand = hintHand.get()) hand->setActive(false);
  eng::Time::setTimeScale(1);
  holding_ = false;
  ++hintIndex;
  return true;
}

eng::GameObject* HintHelper::awaited() const {
  if (!replayLoaded_ || hintIndex >= static_cast<int>(hintObj.size())) return nullptr;
  return hintObj[static_cast<size_t>(hintIndex)].get();
}

void HintHelper::onGenBalloon(eng::GameObject* genBalloon, eng::GameObject* balloon) {
  for (size_t i = 0; i < genBalloonObjs.size(); ++i) {
    GenBalloon* g = genBalloonObjs[i].get();
    if (!g || g->gameObject() != genBalloon) continue;
    genedBalloonObjs[i] = balloon;
    if (replayLoaded_) {
      for (auto& step : hintObj) {
        if (step.get() == genBalloon) {
          step = balloon;  // the step waits for the balloon, and the hand goes to it
          break;
        }
      }
    }
    genBalloonObjs[i] = nullptr;
    return;
  }
}

void HintHelper::onHint() {
  reloadFromHintClick = true;
  LevelManager::playGame();
}

// The recorder --------------------------------------------------------------------------

void HintHelper::record() {
  eng::GameObject* part = recordTap_.get();
  recordTap_ = nullptr;
  if (!part) return;
  HintBean bean;
  bean.time = static_cast<float>(eng::Time::timeSinceLevelLoad());
  for (size_t i = 0; i < clickableObjs.size(); ++i)
    if (clickableObjs[i].get() == part) bean.index = static_cast<int>(i);
  if (bean.index == UNDEFINEOBJ) eng::Log::error("查找对象出错!");
  for (size_t i = 0; i < genedBalloonObjs.size(); ++i)
    if (genedBalloonObjs[i].get() == part) bean.indexBalloonGen = static_cast<int>(i);
  if (bean.indexBalloonGen == UNDEFINEOBJ) eng::Log::error("查找balloon出错!");
  eng::Log::info("Object Click index is ", bean.index);
  eng::Log::info("Object Click Time is ", bean.time);
  eng::Log::error("zvk:hint:", bean.index, ":", bean.time);
  hintList.hints.push_back(bean);  // each recording run of a level starts a new list
  std::string section =
      LevelManager::getSectionCount() > 0 ? LevelManager::getCurrentSection().name : "";
  std::string file = recordingFile(section, eng::SceneManager::activeSceneName());
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  std::ofstream out(file, std::ios::trunc);
  if (!out) {
    eng::Log::error("hint recording not written: cannot write ", file);
    return;
  }
  out << hintList.toJson();
  eng::Log::info("hint recorded into ", file);
}

}  // namespace douse
