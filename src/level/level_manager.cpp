/*
 * Holds the catalogue of sections and levels and moves the player through it. The catalogue is
 * read on first use from a text resource, one JSON object to a line, with a built-in copy to fall
 * back on. Each section carries its count of stored stars, kept current by STARS_UPDATE messages.
 * The current section and level live in the Session; continueGamePlay() and playNext() set them
 * and hand over to playGame(), which turns them into a scene name and loads it.
 */
#include "level/level_manager.h"

#include <stdexcept>

#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "core/scene_anim_cover_manager.h"
#include "core/session.h"
#include "level/shipped_catalogue.h"
#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/data/resources.h"
#include "platform/scene/scene_manager.h"

namespace douse {
namespace {

// The catalogue of one engine, with the star totals that follow the store.
class Catalogue : public eng::EngineService {
 public:
  explicit Catalogue(eng::Engine&) {
    // The bus outlives every scene: one listener for the engine's life.
    MessageManager::instance().Subscribe(MessageManager::Event::STARS_UPDATE,
                                         funsig(this, &Catalogue::onStarUpdate));
  }
  ~Catalogue() override {
    MessageManager::instance().Unsubscribe(MessageManager::Event::STARS_UPDATE,
                                           funsig(this, &Catalogue::onStarUpdate));
  }
  // Loads on first use, so callers see a catalogue that has been read, or an empty one if its file
  // is missing.
  static Catalogue& get() {
    Catalogue& c = eng::Engine::get().service<Catalogue>();
    if (!c.loaded) c.load();
    return c;
  }
  void load();
  /// Reads the catalogue's lines. Returns what is wrong with a catalogue the game cannot be
  /// played from (no sections, or a section without levels), or "".
  std::string read(const std::string& text, const std::string& source);
  void clear();
  /// Counts the stored stars of section `index` again.
  void onStarUpdate(int index);

  bool loaded = false;
  std::vector<LevelManager::Section> sections;
  int totalStars = 0;
  int totalStarGeted = 0;
};

void loadCovered(const std::string& scene) {
  SceneAnimCoverManager::loadCovered(scene);
}

// The section's position is part of the key its stars are stored under. Stored stars of 3, 2 and 0
// add up to 5.
int starsOf(int section, const LevelManager::Section& s) {
  int sum = 0;
  for (size_t level = 0; level < s.sceneName.size(); ++level)
    sum += PrefManager::getStar(section, static_cast<int>(level));
  return sum;
}

constexpr const char* kCatalogueFile = "LevelConfig/sectionConfig";

void Catalogue::load() {
  // Set before reading, so a missing file is reported once and not looked for again at every
  // get(); reload() does try again.
  loaded = true;
  std::optional<std::string> text = eng::Resources::readText(kCatalogueFile);
  if (!text) {
    clear();
    eng::Log::error("no level catalogue: ", kCatalogueFile, " is missing");
    return;
  }
  std::string problem = read(*text, kCatalogueFile);
  // An empty answer can also mean a shortened catalogue: a broken line after the first good
  // section keeps the sections before it.
  if (problem.empty()) return;
  eng::Log::warning(problem, "; the catalogue the game shipped with is used instead");
  // read() starts by clearing, so nothing of the rejected catalogue is left in the sections or
  // totals.
  read(kShippedCatalogue, "the shipped level catalogue");
}

void Catalogue::clear() {
  sections.clear();
  totalStars = 0;
  totalStarGeted = 0;
}

std::string Catalogue::read(const std::string& text, const std::string& source) {
  clear();
  size_t pos = 0;
  int lineNo = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    // The last line needs no line break after it.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    // "\r\n" is one line break, so that messages name the line an editor shows.
    bool crlf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
    // Steps past the break: in "a\r\nb" the first line ends at 1 and the next begins at 3.
    pos = end + (crlf ? 2 : 1);
    ++lineNo;
    // Blank lines are skipped after being counted, so line numbers in messages stay true.
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    try {
      eng::JsonDocument doc =
          eng::JsonDocument::parse(line, source + " line " + std::to_string(lineNo));
      const eng::JsonNode& r = doc.root();
      LevelManager::Section s;
      s.unlockStarCount = r.getInt("unlockStarCount", 0);
      s.name = r.at("name").asString();
      for (const eng::JsonNode& n : r.at("sceneName").items()) s.sceneName.push_back(n.asInt());
      // Refuses the whole catalogue, even after good sections. Play relies on each section having
      // a level: playGame() takes the level count minus one as the highest index.
      if (s.sceneName.empty()) {
        return source + " line " + std::to_string(lineNo) + ": section \"" + s.name +
               "\" has no levels (\"sceneName\" is empty)";
      }
      // Taken before the push, so it is the place the section is about to get and the number its
      // stars are stored under.
      int index = static_cast<int>(sections.size());
      // Three stars to a level: 12 levels make 36.
      s.totalStars = 3 * static_cast<int>(s.sceneName.size());
      s.starGeted = starsOf(index, s);
      totalStarGeted += s.starGeted;
      totalStars += s.totalStars;
      sections.push_back(std::move(s));
    } catch (const eng::DataError& e) {
      // A broken line is a build mistake. Reading stops here, because skipping the line would
      // shift every later section onto the progress keys ("levelStar_<section>_...") of the
      // one before it.
      if (sections.empty()) return std::string("level catalogue: ") + e.what();
      eng::Log::error("level catalogue: ", e.what(), "; sections from this line on are left out");
      break;
    }
  }
  if (sections.empty()) return source + ": no sections in the level catalogue";
  return "";
}

// Counts one section and corrects the grand total by the difference. An index outside the
// catalogue throws.
void Catalogue::onStarUpdate(int index) {
  if (!loaded) load();
  if (index < 0 || index >= static_cast<int>(sections.size())) {
    throw std::out_of_range("section " + std::to_string(index) + " is not in the catalogue");
  }
  LevelManager::Section& s = sections[static_cast<size_t>(index)];
  int sum = starsOf(index, s);
  // Needs the old starGeted, so it comes before the next line. A section going from 10 to 12 lifts
  // a total of 40 to 42; a repeated message adds 0.
  totalStarGeted += sum - s.starGeted;
  s.starGeted = sum;
}

}  // namespace

int& LevelManager::sectionIndex() {
  return Session::get().sectionIndex;
}
int& LevelManager::levelIndex() {
  return Session::get().levelIndex;
}
std::string& LevelManager::lastSceneName() {
  return Session::get().lastSceneName;
}
int& LevelManager::sameLevelCount() {
  return Session::get().sameLevelCount;
}
int LevelManager::totalStars() {
  return Catalogue::get().totalStars;
}
int LevelManager::totalStarGeted() {
  return Catalogue::get().totalStarGeted;
}

// A Section reached through this list doesn't outlast reload(), which clears and refills it.
const std::vector<LevelManager::Section>& LevelManager::levelData() {
  return Catalogue::get().sections;
}

void LevelManager::reload() {
  // Takes the service directly: on first use get() would load the catalogue, and load() would then
  // read it a second time.
  eng::Engine::get().service<Catalogue>().load();
}

// Throws when the current section isn't in the catalogue, where getSection() falls back to the
// first one.
const LevelManager::Section& LevelManager::getCurrentSection() {
  const auto& d = levelData();
  if (sectionIndex() < 0 || sectionIndex() >= static_cast<int>(d.size())) {
    throw std::out_of_range("section " + std::to_string(sectionIndex()) +
                            " is not in the catalogue");
  }
  return d[static_cast<size_t>(sectionIndex())];
}

const LevelManager::Section& LevelManager::getSection(int index) {
  const auto& d = levelData();
  if (d.empty()) throw std::out_of_range("the level catalogue is empty");
  if (index < 0 || index >= static_cast<int>(d.size())) index = 0;
  return d[static_cast<size_t>(index)];
}

int LevelManager::getSectionCount() {
  return static_cast<int>(levelData().size());
}

int LevelManager::getLevelCountBeforeSection(int section) {
  const auto& d = levelData();
  // A section equal to the number of sections is allowed and gives the count of all levels. With
  // sections of 10, 12 and 8 levels, section 2 gives 22 and section 3 gives 30.
  if (section < 0 || section > static_cast<int>(d.size())) {
    throw std::out_of_range("section " + std::to_string(section) + " is not in the catalogue");
  }
  int n = 0;
  for (int i = 0; i < section; ++i)
    n += static_cast<int>(d[static_cast<size_t>(i)].sceneName.size());
  return n;
}

// Levels are numbered from 1 across all sections: after a first section of 10, level index 2 of
// the second is "13".
std::string LevelManager::getLevelName() {
  return std::to_string(getLevelCountBeforeSection(sectionIndex()) + levelIndex() + 1);
}

// The number comes from the section's list, not from the level's place in it: for a section "fall"
// listing 1, 4, 6, level 1 is "fall_4". An index out of range, negative ones included, throws.
std::string LevelManager::sceneNameOf(int section, int level) {
  const Section& s = levelData().at(static_cast<size_t>(section));
  return s.name + "_" + std::to_string(s.sceneName.at(static_cast<size_t>(level)));
}

// The reverse of sceneNameOf(). The first match sets both indices; a scene outside the catalogue
// leaves them as they were.
bool LevelManager::selectScene(const std::string& scene) {
  const auto& d = levelData();
  for (size_t s = 0; s < d.size(); ++s)
    for (size_t l = 0; l < d[s].sceneName.size(); ++l)
      if (d[s].name + "_" + std::to_string(d[s].sceneName[l]) == scene) {
        sectionIndex() = static_cast<int>(s);
        levelIndex() = static_cast<int>(l);
        return true;
      }
  return false;
}

// Searches from the last section down for one that has its stars and was either begun or follows a
// finished one. The result is also written to sectionIndex().
int LevelManager::getContinueSectionIndex() {
  const auto& d = levelData();
  sectionIndex() = 0;
  for (int s = static_cast<int>(d.size()) - 1; s >= 0; --s) {
    // Too few stars rules a section out, even one already begun.
    if (d[static_cast<size_t>(s)].unlockStarCount > totalStarGeted()) continue;
    if (PrefManager::getUnlockLevel(s) != 0) {
      sectionIndex() = s;
      break;
    }
    if (s == 0) break;
    const Section& before = d[static_cast<size_t>(s - 1)];
    // A section counts as finished when its unlock value reaches its number of levels: 10 for a
    // section of 10. The untouched section after it is then the one to continue with.
    if (PrefManager::getUnlockLevel(s - 1) >= static_cast<int>(before.sceneName.size())) {
      sectionIndex() = s;
      break;
    }
  }
  return sectionIndex();
}

void LevelManager::playGame() {
  const Section& s = getCurrentSection();
  int count = static_cast<int>(s.sceneName.size());
  // Pulls the level into range before the name is built: in a section of 10, index 12 becomes 9.
  if (levelIndex() >= count) levelIndex() = count - 1;
  if (levelIndex() < 0) levelIndex() = 0;
  std::string scene = sceneNameOf(sectionIndex(), levelIndex());
  // Counted even when the transition drops the request.
  if (scene == lastSceneName()) {
    // The first play of a scene leaves the count at 0, the first replay makes it 1.
    ++sameLevelCount();
  } else {
    sameLevelCount() = 0;
    lastSceneName() = scene;
  }
  loadCovered(scene);
}

void LevelManager::continueGamePlay() {
  sectionIndex() = getContinueSectionIndex();
  int count = static_cast<int>(getCurrentSection().sceneName.size());
  // The stored value serves as an index: 4 resumes at the fifth level.
  levelIndex() = PrefManager::getUnlockLevel(sectionIndex());
  if (levelIndex() >= count) levelIndex() = count - 1;  // a passed section replays its last level
  playGame();
}

void LevelManager::playNext() {
  ++levelIndex();
  if (levelIndex() < static_cast<int>(getCurrentSection().sceneName.size())) {
    playGame();
    return;
  }
  // After the last level of the last section there is nothing to advance to. levelIndex() is left
  // one past the end, which playGame() would bring back into range.
  if (sectionIndex() >= getSectionCount() - 1) {
    loadCovered("Section");
    return;
  }
  // Moved on before the check, so getCurrentSection() below is the section about to be entered.
  ++sectionIndex();
  levelIndex() = 0;
  if (totalStarGeted() >= getCurrentSection().unlockStarCount ||
      PrefManager::getLastSectionUnlocked() + 1 >= sectionIndex()) {
    PrefManager::setLastSectionUnlocked(sectionIndex());
    playGame();
    return;
  }
  // Set before the Section scene is requested. The indices already point at the first level of the
  // section that is still locked.
  Session::get().showStarUnlockTip = true;
  loadCovered("Section");
}

void LevelManager::onStarUpdate(int index) {
  Catalogue::get().onStarUpdate(index);
}

}  // namespace douse
