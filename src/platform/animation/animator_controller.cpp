/*
 * Turns controller JSON into read-only objects whose states, clips and transitions refer to each
 * other by index, and caches them by resolved file. load() checks the cache, then has parse()
 * build the controller, while parse() reports the clip files it reads through the tracking
 * pointer. Their time stamps go into the cache entry, so a changed clip file also causes a reload.
 * The cache and the pointer are shared by the whole process and have no lock.
 */
#include "platform/animation/animator_controller.h"

#include <filesystem>
#include <map>
#include <set>

#include "platform/data/json.h"
#include "platform/data/paths.h"
#include "platform/data/resources.h"

namespace eng {

namespace {

using FileStamp = std::pair<std::filesystem::path, std::filesystem::file_time_type>;

struct CacheEntry {
  std::vector<FileStamp> files;  // the controller and its clip files
  std::shared_ptr<const AnimatorController> controller;
};

std::map<std::string, CacheEntry>& cache() {
  static std::map<std::string, CacheEntry> c;
  return c;
}

// A file that cannot be read for its time gets the default value, which differs from the stamp
// recorded while it existed, so a deleted file makes its cache entry stale.
std::filesystem::file_time_type stamp(const std::filesystem::path& f) {
  std::error_code ec;
  auto t = std::filesystem::last_write_time(f, ec);
  return ec ? std::filesystem::file_time_type{} : t;
}

// Asks the file system about each file on every load(), and one difference is enough to rebuild
// the whole controller.
bool upToDate(const CacheEntry& e) {
  for (const FileStamp& f : e.files)
    if (stamp(f.first) != f.second) return false;
  return true;
}

std::string displayName(const std::filesystem::path& file) {
  std::error_code ec;
  auto rel = std::filesystem::relative(file, Paths::assetsDir(), ec);
  return ec || rel.empty() ? file.string() : rel.generic_string();
}

// Relies on fail() throwing, since the result is dereferenced right after the check.
std::filesystem::path resolveOrFail(const JsonNode& at, const std::string& path, const char* what) {
  if (!Resources::isSafePath(path))
    at.fail("\"" + path + "\" is not a path inside the assets folder");
  auto file = Resources::resolve(path, {".json"});
  if (!file) at.fail(std::string("no ") + what + " \"" + path + "\" in the assets folder");
  return *file;
}

void checkKeys(const JsonNode& n, const std::set<std::string, std::less<>>& known,
               const char* what) {
  if (!n.isObject()) n.fail(std::string("expected ") + what + ", found " + n.describe());
  for (const auto& [key, value] : n.members()) {
    if (known.count(key)) continue;
    std::string list;
    // The set is sorted, so the list comes out alphabetically: "from, to, trigger" for a
    // transition.
    for (const auto& k : known) list += (list.empty() ? "" : ", ") + k;
    value.fail("unknown key \"" + key + "\" in " + what + " (expected one of: " + list + ")");
  }
}

// Clip files read while parsing one controller, for the cache's change check.
std::vector<FileStamp>* tracking = nullptr;

}  // namespace

int AnimatorController::findState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::findClip(std::string_view name) const {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool AnimatorController::hasTrigger(std::string_view name) const {
  for (const AnimatorTransition& t : transitions_)
    if (t.trigger == name) return true;
  return false;
}

// The order of the sections matters: clips are read before the states that name them, and all
// states before "next", the default state and the transitions, because names become indexes at
// once.
std::shared_ptr<const AnimatorController> AnimatorController::parse(const JsonNode& root,
                                                                    std::string path) {
  checkKeys(root, {"defaultState", "clips", "states", "transitions"}, "a controller");
  auto c = std::make_shared<AnimatorController>();
  c->path_ = std::move(path);

  if (const JsonNode* clips = root.find("clips")) {
    if (!clips->isObject())
      clips->fail("expected an object of named clips, found " + clips->describe());
    for (const auto& [name, value] : clips->members()) {
      if (value.isString()) {
        std::filesystem::path file = resolveOrFail(value, value.asString(), "clip file");
        JsonDocument doc = JsonDocument::parseFile(file, displayName(file));
        // Null when parse() is called outside load(); then there is no cache entry to report to.
        if (tracking) tracking->emplace_back(file, stamp(file));
        c->clips_.push_back(AnimationClip::parse(doc.root(), name));
      } else {
        c->clips_.push_back(AnimationClip::parse(value, name));
      }
    }
  }

  const JsonNode& states = root.at("states");
  if (!states.isArray() || states.size() == 0) {
    states.fail("expected a list of at least one state, found " + states.describe());
  }
  // Names first, so that "next" may name a later state.
  for (const JsonNode& s : states.items()) {
    checkKeys(s, {"name", "clip", "speed", "next"}, "a state");
    const JsonNode& name = s.at("name");
    AnimatorState st;
    st.name = name.asString();
    // "*" is reserved because a transition's "from" uses it for any state.
    if (st.name.empty() || st.name == "*") name.fail("\"" + st.name + "\" cannot name a state");
    if (c->findState(st.name) >= 0) name.fail("a second state named \"" + st.name + "\"");
    if (const JsonNode* clip = s.find("clip")) {
      st.clip = c->findClip(clip->asString());
      if (st.clip < 0) clip->fail("no clip named \"" + clip->asString() + "\" in \"clips\"");
    }
    if (const JsonNode* speed = s.find("speed")) {
      st.speed = speed->asFloat();
      // 0 is allowed and holds the clip at its start.
      if (st.speed < 0) speed->fail("a state's speed cannot be negative");
    }
    c->states_.push_back(st);
  }
  // The loop above added exactly one state per item or threw, so both lists share the index i. A
  // state may name itself as "next" and then starts over at each end.
  for (size_t i = 0; i < states.size(); ++i) {
    if (const JsonNode* next = states[i].find("next")) {
      c->states_[i].next = c->findState(next->asString());
      if (c->states_[i].next < 0) next->fail("no state named \"" + next->asString() + "\"");
    }
  }

  if (const JsonNode* d = root.find("defaultState")) {
    c->defaultState_ = c->findState(d->asString());
    if (c->defaultState_ < 0) d->fail("no state named \"" + d->asString() + "\"");
  }

  if (const JsonNode* transitions = root.find("transitions")) {
    for (const JsonNode& t : transitions->items()) {
      checkKeys(t, {"from", "trigger", "to"}, "a transition");
      AnimatorTransition tr;
      const JsonNode& from = t.at("from");
      if (from.asString() != "*") {
        tr.from = c->findState(from.asString());
        // findState() returns -1 for an unknown name, which is also kAnyState. Without this check
        // a misspelled "from" would match in any state.
        if (tr.from < 0)
          from.fail("no state named \"" + from.asString() + "\" (\"*\" is any state)");
      }
      const JsonNode& trigger = t.at("trigger");
      tr.trigger = trigger.asString();
      if (tr.trigger.empty()) trigger.fail("a transition needs the name of its trigger");
      const JsonNode& to = t.at("to");
      tr.to = c->findState(to.asString());
      if (tr.to < 0) to.fail("no state named \"" + to.asString() + "\"");
      // File order is kept because Animator takes the first transition that matches.
      c->transitions_.push_back(tr);
    }
  }
  return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::load(const std::string& path) {
  if (!Resources::isSafePath(path))
    throw DataError("\"" + path + "\" is not a path inside the assets folder");
  auto file = Resources::resolve(path, {".json"});
  if (!file) throw DataError("no animator controller \"" + path + "\" in the assets folder");
  // Different spellings that resolve to one file share an entry; its path() is the one it was
  // loaded with.
  std::string key = file->string();
  auto it = cache().find(key);
  // Animators that hold an older controller keep it after a reload, since only the cache entry is
  // replaced.
  if (it != cache().end() && upToDate(it->second)) return it->second.controller;

  CacheEntry entry;
  // Stamped before reading, so a file that changes during the read looks stale at the next load.
  entry.files.emplace_back(*file, stamp(*file));
  JsonDocument doc = JsonDocument::parseFile(*file, displayName(*file));
  std::vector<FileStamp>* outer = tracking;
  // This points into a local variable, so it must be put back on both ways out, or a later parse()
  // would write through a dangling pointer. Restoring the outer value, not null, keeps a load
  // inside another load from ending the outer one's tracking.
  tracking = &entry.files;
  try {
    entry.controller = parse(doc.root(), path);
  } catch (...) {
    tracking = outer;
    throw;
  }
  tracking = outer;
  // Reached only after a successful parse, so a broken controller is never cached and is tried
  // again at the next load.
  cache()[key] = entry;
  return entry.controller;
}

// Controllers in use stay alive through their own shared pointers.
void AnimatorController::clearCache() {
  cache().clear();
}

void FieldCodec<AnimatorControllerRef>::read(const JsonNode& n, AnimatorControllerRef& v,
                                             FieldReader& r) {
  if (n.isNull()) {
    v = {};
    return;
  }
  v.path = n.asString();
  r.checkResource(n, v.path);
  // Reading it here puts the controller's own errors in front of whoever loads the scene.
  v.controller = AnimatorController::load(v.path);
}

}  // namespace eng
