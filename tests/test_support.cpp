/*
 * Implements the shared test helpers: scene lookup by path, a scratch assets folder, the recording
 * Probe component and two text utilities. Probes write their lifecycle calls into one common log,
 * which a test reads in order or narrows with only(). TempAssets redirects the engine's global
 * assets path for its lifetime and puts the old one back.
 */
#include "test_support.h"

#include <cctype>

#include <unistd.h>

namespace testing_support {

ENG_COMPONENT(Probe, "Probe");

// "A/B/C" is split into the root name "A" and the rest "B/C", which findChild() resolves. The
// first root with a matching name decides: if it lacks the child, later roots of the same name are
// not tried.
eng::GameObject* sceneObject(const std::string& path) {
  size_t slash = path.find('/');
  std::string root = path.substr(0, slash);
  for (eng::GameObject* r : eng::Engine::get().world().activeScene().roots()) {
    if (r->name() != root) continue;
    return slash == std::string::npos ? r : r->findChild(path.substr(slash + 1));
  }
  return nullptr;
}

}  // namespace testing_support

ENG_ENUM_NAMES(testing_support::Probe::Mode, {"Off", testing_support::Probe::Mode::Off},
               {"Slow", testing_support::Probe::Mode::Slow},
               {"Fast", testing_support::Probe::Mode::Fast});

namespace testing_support {

// The strings are the names under which scene text and method calls reach these members.
void Probe::reflect(eng::TypeBuilder<Probe>& t) {
  t.field("label", &Probe::label)
      .field("number", &Probe::number)
      .field("value", &Probe::value)
      .field("text", &Probe::text)
      .field("point", &Probe::point)
      .field("tint", &Probe::tint)
      .field("other", &Probe::other)
      .field("peer", &Probe::peer)
      .field("many", &Probe::many)
      .field("values", &Probe::values)
      .field("spawn", &Probe::spawn)
      .field("mode", &Probe::mode)
      .field("perMode", &Probe::perMode)
      .field("byName", &Probe::byName)
      .field("throwInUpdate", &Probe::throwInUpdate);
  t.method("ping", &Probe::ping).method("setNumber", &Probe::setNumber);
}

// One list serves all probes and lives until the process ends. Nothing here empties it, so entries
// of an earlier test remain unless a test clears them.
std::vector<std::string>& Probe::log() {
  static std::vector<std::string> l;
  return l;
}

void Probe::note(const char* what) {
  log().push_back(std::string(what) + " " + (label.empty() ? gameObject()->name() : label));
}

void Probe::update() {
  note("update");
  // Thrown after the note, so the log still shows that the update was reached.
  if (throwInUpdate) throw std::runtime_error("probe failure");
}

// Matches at the start only: "update" keeps "update A" but drops "lateUpdate A". The order of the
// calls is kept.
std::vector<std::string> only(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : log)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

// The old folder is saved before the path changes. Cached templates are dropped because the same
// template path now means a different file.
TempAssets::TempAssets() : previous_(eng::Paths::assetsDir()) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "douse-assets-XXXXXX").string();
  dir_ = mkdtemp(tmpl.data());
  std::filesystem::create_directories(dir_ / "Scenes");
  eng::Paths::setAssetsDir(dir_);
  eng::SceneBuilder::clearTemplateCache();
}

TempAssets::~TempAssets() {
  eng::Paths::setAssetsDir(previous_);
  eng::SceneBuilder::clearTemplateCache();
  // With an error code a failed removal does not throw, which a destructor must not do.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void TempAssets::write(const std::string& relativePath, const std::string& text) const {
  std::filesystem::path p = dir_ / relativePath;
  std::filesystem::create_directories(p.parent_path());
  // Binary mode keeps the bytes exact, which sound data passed as text needs.
  std::ofstream(p, std::ios::binary) << text;
}

// A separator is added only after a letter or digit, so leading ones vanish and runs collapse; the
// final loop trims the end. "(a, b)" becomes "a_b", and text without letters or digits becomes
// empty.
std::string identifier(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      out += c;
    else if (!out.empty() && out.back() != '_')
      out += '_';
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

}  // namespace testing_support
