/*
 * Reads the level catalogue, keeps the star totals and moves the player from level to level. The
 * queries reach the list through levelData(), which loads it on first use. playGame(),
 * continueGamePlay() and playNext() settle sectionIndex and levelIndex and then hand a scene name
 * to the covered transition. A section is known by its position in the resource, and stored
 * progress uses the same number, so the order of the lines must stay as it is. When a better
 * result is stored, onStarUpdate() brings the totals up to date.
 */
#include "level/level_manager.h"

#include <stdexcept>

#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "level/scene_anim_cover_manager.h"
#include "menus/section_controller.h"
#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/data/resources.h"
#include "platform/scene/scene_manager.h"

namespace douse {
namespace {

struct Catalogue {
  bool loaded = false;
  std::vector<LevelManager::Section> sections;
};

// Built on the first call, so it is ready even for a caller that runs during static
// initialization.
Catalogue& catalogue() {
  static Catalogue c;
  return c;
}

void loadCovered(const std::string& scene) {
  SceneAnimCoverManager::loadCovered(scene);
}

// Stars are stored under the level's position in the section, not under its scene number.
int starsOf(int section, const LevelManager::Section& s) {
  int sum = 0;
  for (size_t level = 0; level < s.sceneName.size(); ++level)
    sum += PrefManager::getStar(section, static_cast<int>(level));
  return sum;
}

void load() {
  Catalogue& c = catalogue();
  if (c.loaded) return;
  // Set before reading, so that a missing or broken resource is reported once and not read again
  // by every query.
  c.loaded = true;
  c.sections.clear();
  LevelManager::totalStars = 0;
  LevelManager::totalStarGeted = 0;
  // The bus outlives every scene; listen once, and again if the bus was emptied since.
  MessageManager::instance().Unsubscribe(MessageManager::Event::STARS_UPDATE,
                                         funsig<int>(&LevelManager::onStarUpdate));
  MessageManager::instance().Subscribe(MessageManager::Event::STARS_UPDATE,
                                       funsig<int>(&LevelManager::onStarUpdate));
  std::optional<std::string> text = eng::Resources::readText("LevelConfig/sectionConfig");
  if (!text) {
    eng::Log::error("no level catalogue: LevelConfig/sectionConfig is missing");
    return;
  }
  size_t pos = 0;
  int lineNo = 0;
  while (pos < text->size()) {
    size_t end = text->find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text->size();
    std::string line = text->substr(pos, end - pos);
    // "\r\n" is one line break, so that messages name the line an editor shows.
    bool crlf = end + 1 < text->size() && (*text)[end] == '\r' && (*text)[end + 1] == '\n';
    pos = end + (crlf ? 2 : 1);
    ++lineNo;
    // A blank line counts for lineNo but adds no section, so spacing in the resource does not
    // shift the section indexes.
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    try {
      eng::JsonDocument doc = eng::JsonDocument::parse(
          line, "LevelConfig/sectionConfig line " + std::to_string(lineNo));
      const eng::JsonNode& r = doc.root();
      LevelManager::Section s;
      s.unlockStarCount = r.getInt("unlockStarCount", 0);
      s.name = r.at("name").asString();
      for (const eng::JsonNode& n : r.at("sceneName").items()) s.sceneName.push_back(n.asInt());
      // The index this section gets from the push_back below; the stored stars are looked up under
      // it.
      int index = static_cast<int>(c.sections.size());
      s.totalStars = 3 * static_cast<int>(s.sceneName.size());
      s.starGeted = starsOf(index, s);
      // The totals are raised only after the line's fields have been read, so a line that throws
      // there adds nothing to them.
      LevelManager::totalStarGeted += s.starGeted;
      LevelManager::totalStars += s.totalStars;
      c.sections.push_back(std::move(s));
    } catch (const eng::DataError& e) {
      // The catalogue ships with the game: a broken line is a build mistake. Reading stops
      // here, because skipping the line would shift every later section onto the progress
      // keys ("levelStar_<section>_...") of the one before it.
      eng::Log::error("level catalogue: ", e.what(), "; sections from this line on are left out");
      return;
    }
  }
}

}  // namespace

const std::vector<LevelManager::Section>& LevelManager::levelData() {
  load();
  return catalogue().sections;
}

void LevelManager::resetForTesting() {
  catalogue().loaded = false;
  sectionIndex = 0;
  levelIndex = 0;
  lastSceneName.clear();
  sameLevelCount = 0;
  // load() empties the section list and zeroes the star totals itself, so only the flag and the
  // current level are reset here.
  load();
}

const LevelManager::Section& LevelManager::getCurrentSection() {
  const auto& d = levelData();
  if (sectionIndex < 0 || sectionIndex >= static_cast<int>(d.size())) {
    throw std::out_of_range("section " + std::to_string(sectionIndex) + " is not in the catalogue");
  }
  return d[static_cast<size_t>(sectionIndex)];
}

const LevelManager::Section& LevelManager::getSection(int index) {
  const auto& d = levelData();
  if (d.empty()) throw std::out_of_range("the level catalogue is empty");
  // A negative index falls back to section 0 as well. Only an empty list throws, because then
  // there is no section 0 to return.
  if (index < 0 || index >= static_cast<int>(d.size())) index = 0;
  return d[static_cast<size_t>(index)];
}

int LevelManager::getSectionCount() {
  return static_cast<int>(levelData().size());
}

int LevelManager::getLevelCountBeforeSection(int section) {
  const auto& d = levelData();
  // An index equal to the section count is allowed and gives the number of all levels. With
  // sections of 10 and 12 levels, 1 gives 10 and 2 gives 22.
  if (section < 0 || section > static_cast<int>(d.size())) {
    throw std::out_of_range("section " + std::to_string(section) + " is not in the catalogue");
  }
  int n = 0;
  for (int i = 0; i < section; ++i)
    n += static_cast<int>(d[static_cast<size_t>(i)].sceneName.size());
  return n;
}

std::string LevelManager::getLevelName() {
  // Numbers run on across sections: after a first section of 10 levels, section 1 with levelIndex
  // 2 is 10 + 2 + 1, shown as "13".
  return std::to_string(getLevelCountBeforeSection(sectionIndex) + levelIndex + 1);
}

std::string LevelManager::sceneNameOf(int section, int level) {
  // A negative index becomes a huge size_t in the cast, so at() throws for it just as for one past
  // the end.
  const Section& s = levelData().at(static_cast<size_t>(section));
  return s.name + "_" + std::to_string(s.sceneName.at(static_cast<size_t>(level)));
}

// Searches from the last section back for one whose star price is met and which was either begun
// or follows a finished one. With three sections of 10 levels and unlock levels 10, 3 and 0,
// section 2 is refused because section 1 is unfinished, and section 1 is chosen. The result is
// also written to sectionIndex.
int LevelManager::getContinueSectionIndex() {
  const auto& d = levelData();
  sectionIndex = 0;
  for (int s = static_cast<int>(d.size()) - 1; s >= 0; --s) {
    if (d[static_cast<size_t>(s)].unlockStarCount > totalStarGeted) continue;
    if (PrefManager::getUnlockLevel(s) != 0) {
      sectionIndex = s;
      break;
    }
    // Section 0 has no section before it to check; the 0 set at the top stands.
    if (s == 0) break;
    const Section& before = d[static_cast<size_t>(s - 1)];
    if (PrefManager::getUnlockLevel(s - 1) >= static_cast<int>(before.sceneName.size())) {
      sectionIndex = s;
      break;
    }
  }
  return sectionIndex;
}

void LevelManager::playGame() {
  const Section& s = getCurrentSection();
  int count = static_cast<int>(s.sceneName.size());
  // Brings an index that ran past the end back to the last level: 10 in a section of 10 becomes 9.
  if (levelIndex >= count) levelIndex = count - 1;
  if (levelIndex < 0) levelIndex = 0;
  std::string scene = sceneNameOf(sectionIndex, levelIndex);
  // Counted even when the transition drops the request.
  if (scene == lastSceneName) {
    ++sameLevelCount;
  } else {
    sameLevelCount = 0;
    lastSceneName = scene;
  }
  loadCovered(scene);
}

void LevelManager::continueGamePlay() {
  sectionIndex = getContinueSectionIndex();
  int count = static_cast<int>(getCurrentSection().sceneName.size());
  // commitWin() stores the passed level plus one, so this number is the index of the first level
  // not yet passed.
  levelIndex = PrefManager::getUnlockLevel(sectionIndex);
  if (levelIndex >= count) levelIndex = count - 1;  // a passed section replays its last level
  playGame();
}

void LevelManager::playNext() {
  ++levelIndex;
  if (levelIndex < static_cast<int>(getCurrentSection().sceneName.size())) {
    playGame();
    return;
  }
  if (sectionIndex >= getSectionCount() - 1) {
    // levelIndex stays one past the end here; a later playGame() brings it back to the last level.
    loadCovered("Section");
    return;
  }
  ++sectionIndex;
  levelIndex = 0;
  if (totalStarGeted >= getCurrentSection().unlockStarCount ||
      PrefManager::getLastSectionUnlocked() + 1 >= sectionIndex) {
    PrefManager::setLastSectionUnlocked(sectionIndex);
    playGame();
    return;
  }
  // Set before the transition is requested, so that the flag is there when the next scene comes
  // up.
  SectionController::showStarUnlockTip = true;
  loadCovered("Section");
}

void LevelManager::onStarUpdate(int index) {
  load();
  auto& d = catalogue().sections;
  if (index < 0 || index >= static_cast<int>(d.size())) {
    throw std::out_of_range("section " + std::to_string(index) + " is not in the catalogue");
  }
  Section& s = d[static_cast<size_t>(index)];
  int sum = starsOf(index, s);
  // Only the difference is added: a section going from 12 to 14 stars raises the total by 2, and a
  // repeated message adds 0.
  totalStarGeted += sum - s.starGeted;
  s.starGeted = sum;
}

}  // namespace douse
