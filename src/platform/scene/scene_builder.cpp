/*
 * Turns scene and template JSON into object trees. Build walks the nodes of a file inside a scene
 * that is not live, so no lifecycle callback runs while fields are being filled, and references to
 * objects are queued until the objects of that file exist. SceneBuilder then runs the after-build
 * steps and either returns the staging scene or moves the finished template root into the running
 * tree, where refreshActive wakes it. Parsed templates and the results of trial builds are shared
 * between builds until clearTemplateCache. Bad data raises DataError with the position in the
 * file, and the half-built objects go away with their staging scene.
 */
#include "platform/scene/scene_builder.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/data/paths.h"
#include "platform/data/resources.h"
#include "platform/engine.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace eng {

// ---------------------------------------------------------------------------------------
// Helpers used by field codecs

std::string objectPathForMessage(const GameObject* o) {
  return o ? o->path() : "null";
}

// Drops the namespace: "game::Door" becomes "Door", because the two characters of the last "::"
// are skipped.
std::string componentNameForMessage(const std::type_info& t) {
  std::string name = readableTypeName(t);
  size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Null leaves the reference as the codec set it, which is empty. The kind of value is checked now,
// so resolve can read the node as text later.
void readObjectRef(const JsonNode& n, FieldReader& r, std::function<void(GameObject*)> assign) {
  if (n.isNull()) return;
  if (!n.isString()) n.fail("expected the path of an object in this file, found " + n.describe());
  r.deferObject(n, std::move(assign));
}

void writeObjectRef(const GameObject* o, JsonWriter& w) {
  if (o)
    w.string(o->path());
  else
    w.null();
}

void JsonWriter::number(double v) {
  sep();
  char buf[32];
  // Nine significant digits are enough for any float to read back as the same value; 0.1f is
  // written as 0.100000001.
  std::snprintf(buf, sizeof buf, "%.9g", v);
  out_ += buf;
}

void JsonWriter::string(std::string_view s) {
  sep();
  out_ += '"';
  for (char ch : s) {
    switch (ch) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(ch) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", ch);
          out_ += buf;
        } else {
          out_ += ch;
        }
    }
  }
  out_ += '"';
}

// Accepts hex text or an array of numbers. "#FF8000" gives 255, 128, 0 and, without a fourth pair,
// alpha 255; an array of three numbers gets alpha 1.
void FieldCodec<Color>::read(const JsonNode& n, Color& v, FieldReader&) {
  if (n.isString()) {
    const std::string& s = n.asString();
    // Reads the two digits at i and i + 1, so "80" gives 8 * 16 + 0 = 128. It does not check the
    // length, so the size test below must come before the first call.
    auto hex = [&](size_t i) -> int {
      auto d = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        n.fail("\"" + s + "\" is not a colour (expected #RRGGBB or #RRGGBBAA)");
      };
      return d(s[i]) * 16 + d(s[i + 1]);
    };
    if (s.size() != 7 && s.size() != 9)
      n.fail("\"" + s + "\" is not a colour (expected #RRGGBB or #RRGGBBAA)");
    if (s[0] != '#') n.fail("\"" + s + "\" is not a colour (expected #RRGGBB or #RRGGBBAA)");
    v = Color::rgba8(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 255);
    return;
  }
  if (!n.isArray() || n.size() < 3 || n.size() > 4) {
    n.fail("expected a colour \"#RRGGBB\" or [r, g, b(, a)], found " + n.describe());
  }
  v = {n[0].asFloat(), n[1].asFloat(), n[2].asFloat(), n.size() == 4 ? n[3].asFloat() : 1.0f};
}

// Always writes the four-number form, even for a colour that was read from hex text.
void FieldCodec<Color>::write(const Color& v, JsonWriter& w) {
  w.beginArray();
  w.number(v.r);
  w.number(v.g);
  w.number(v.b);
  w.number(v.a);
  w.endArray();
}

// ---------------------------------------------------------------------------------------
// Template files

namespace {

struct TemplateFile {
  std::string displayName;
  JsonDocument doc;
};

// Keyed by the path as the caller wrote it. Entries stay until clearTemplateCache, so an edited
// file is not read again before then.
std::map<std::string, std::shared_ptr<TemplateFile>>& templateCache() {
  static std::map<std::string, std::shared_ptr<TemplateFile>> c;
  return c;
}

// Templates named by fields that have been checked by a trial build.
std::set<std::string>& validatedTemplates() {
  static std::set<std::string> v;
  return v;
}

// Gives the short name used in messages: Templates/Man.json for a file under the assets folder,
// the full path for one outside it, where the relative form starts with "..".
std::string displayName(const std::filesystem::path& file) {
  // Lexically: resolved resources are spelled under the assets folder, and resolving links
  // again for every file read costs a start hundreds of system calls.
  auto rel = file.lexically_relative(Paths::assetsDir());
  return rel.empty() || *rel.begin() == ".." ? file.string() : rel.generic_string();
}

// Loads a template file; `at` is the value that names it (for the error position).
std::shared_ptr<TemplateFile> loadTemplate(const std::string& path, const JsonNode* at) {
  auto& cache = templateCache();
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  auto file = Resources::resolve(path, {".json"});
  if (!file) {
    std::string msg = "no template \"" + path + "\" in the assets folder";
    if (at) at->fail(msg);
    throw DataError(msg);
  }
  std::string name = displayName(*file);
  auto t = std::make_shared<TemplateFile>(TemplateFile{name, JsonDocument::parseFile(*file, name)});
  // Stored only after a successful parse, so a broken file is tried again the next time it is
  // named.
  cache.emplace(path, t);
  return t;
}

const std::set<std::string, std::less<>> kNodeKeys = {
    "name",  "tag",        "layer",    "active",   "position", "rotation",
    "scale", "components", "children", "template", "overrides"};
// An override describes an object that already exists, so "template" and "overrides" are missing
// here. Objects it adds under "children" are ordinary nodes and may use both.
const std::set<std::string, std::less<>> kOverrideKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};

std::string keyList(const std::set<std::string, std::less<>>& keys) {
  std::string s;
  for (const auto& k : keys) s += (s.empty() ? "" : ", ") + k;
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The build

class Build : public FieldReader {
 public:
  // The staging scene must outlive the build. scope_ has to point at a Scope before fields are
  // read, since deferObject writes to it; templateBase sets its own, the other callers do so by
  // hand.
  explicit Build(Scene& staging) : staging_(staging) {}

  // The references of one file and the objects their paths start from. Each template file gets its
  // own, so a path in it cannot reach objects of the file that includes it.
  struct Scope {
    GameObject* root = nullptr;  // template scope; null for a scene file (paths from roots)
    std::vector<GameObject*> sceneRoots;
    struct Deferred {
      // Points into the parsed document, which must stay alive until resolve has run.
      const JsonNode* node;
      std::string context;
      std::function<void(GameObject*)> assign;
    };
    std::vector<Deferred> deferred;
  };

  // Builds one node under `parent` (null: a root of the staging scene).
  GameObject* node(const JsonNode& n, GameObject* parent) {
    // The order of the steps decides which value wins: the template's content first, then this
    // node's own fields and components, then its overrides, then its additional children.
    // Overrides therefore look up their targets before this node's "children" are added.
    if (!n.isObject()) n.fail("expected an object description, found " + n.describe());
    for (const auto& [key, value] : n.members()) {
      if (!kNodeKeys.count(key)) {
        value.fail("unknown key \"" + key +
                   "\" in an object (expected one of: " + keyList(kNodeKeys) + ")");
      }
    }
    GameObject* obj;
    const JsonNode* tpl = n.find("template");
    if (tpl) {
      obj = templateBase(tpl->asString(), tpl, parent);
    } else {
      obj = newObject("GameObject", parent);
    }
    // Collects the starting points for paths in a scene file. A top-level template instance is
    // listed too, because templateBase has restored the outer scope by now. In a template's own
    // scope the list goes unused, since resolve prefers root.
    if (!parent && scope_ && !scope_->root) scope_->sceneRoots.push_back(obj);
    props(n, obj);
    // On a plain object each key creates a new component, and a "#N" suffix only keeps the keys
    // distinct. On a template instance the keys may address components it already has.
    if (const JsonNode* comps = n.find("components")) components(*comps, obj, tpl != nullptr);
    if (const JsonNode* ov = n.find("overrides")) {
      if (!tpl) ov->fail("\"overrides\" only applies to a template instance");
      overrides(*ov, obj);
    }
    if (const JsonNode* kids = n.find("children")) {
      for (const JsonNode& k : kids->items()) node(k, obj);
    }
    return obj;
  }

  // Builds the objects of a template file; `at` is the value that named it, if any.
  GameObject* templateBase(const std::string& path, const JsonNode* at, GameObject* parent) {
    auto fail = [&](const std::string& msg) {
      if (at) at->fail(msg);
      throw DataError(path, 0, 0, msg);
    };
    if (!Resources::isSafePath(path))
      fail("\"" + path + "\" is not a path inside the assets folder");
    // Catches indirect cycles as well: when A includes B and B includes A, the stack holds A and B
    // as A comes up again.
    if (std::find(templateStack_.begin(), templateStack_.end(), path) != templateStack_.end()) {
      fail("template \"" + path + "\" includes itself");
    }
    std::shared_ptr<TemplateFile> file = loadTemplate(path, at);
    files_.push_back(file);  // keep the document alive until the build ends
    templateStack_.push_back(path);
    Scope scope;
    Scope* outer = scope_;
    scope_ = &scope;
    GameObject* root = node(file->doc.root(), parent);
    scope.root = root;
    // References are settled before the caller applies its own fields, so a template's paths still
    // work when the instance renames or extends its objects. If anything throws, scope_ and the
    // stack are not restored, so a Build that has failed must not be used again.
    resolve(scope);
    scope_ = outer;
    templateStack_.pop_back();
    return root;
  }

  // The object's own fields; an error names the object and the field like a component's.
  void props(const JsonNode& n, GameObject* obj) {
    // The order is fixed whatever the file's order is. The name comes first, so errors in the
    // later fields mention the object by its new name.
    for (const char* key : {"name", "tag", "layer", "active", "position", "rotation", "scale"}) {
      const JsonNode* v = n.find(key);
      if (!v) continue;
      try {
        prop(key, *v, obj);
      } catch (const DataError& e) {
        throw withContext(e, "object \"" + obj->path() + "\", field \"" + key + "\": ");
      }
    }
  }

  void prop(std::string_view key, const JsonNode& v, GameObject* obj) {
    Transform& t = obj->transform();
    if (key == "name") {
      obj->setName(v.asString());
    } else if (key == "tag") {
      obj->setTag(v.asString());
    } else if (key == "layer") {
      obj->setLayer(v.asInt());
    } else if (key == "active") {
      // Sets the flag directly instead of calling setActive, which would refresh the state in the
      // middle of the build. The flag takes effect at the refresh after the object has joined the
      // running tree.
      obj->activeSelf_ = v.asBool();
    } else if (key == "position") {
      Vec3 p;
      FieldCodec<Vec3>::read(v, p, *this);
      t.setLocalPosition(p);
    } else if (key == "rotation") {
      t.setLocalRotation(v.asFloat());
    } else if (v.isNumber()) {  // scale
      float s = v.asFloat();
      // A single number scales x and y only: 2 becomes (2, 2, 1). The two-number form below leaves
      // z at 1 as well.
      t.setLocalScale({s, s, 1});
    } else {
      if (!v.isArray() || v.size() < 2 || v.size() > 3)
        v.fail("expected a scale s, [sx, sy] or [sx, sy, sz], found " + v.describe());
      t.setLocalScale({v[0].asFloat(), v[1].asFloat(), v.size() == 3 ? v[2].asFloat() : 1.0f});
    }
  }

  // Finds or creates the component for each key, then reads only the fields listed, so fields that
  // an instance leaves out keep the template's values.
  void components(const JsonNode& comps, GameObject* obj, bool mergeIntoExisting) {
    for (const auto& [key, fields] : comps.members()) {
      size_t hash = key.find('#');
      // "Door#2" gives "Door". Without a "#" the position is npos and the whole key is taken.
      std::string typeName = key.substr(0, hash);
      const ComponentType* type = ComponentType::byName(typeName);
      if (!type) {
        fields.fail("object \"" + obj->path() + "\": unknown component \"" + typeName + "\"");
      }
      Component* c = nullptr;
      if (mergeIntoExisting) {
        // "Type" names the first component of its type, "Type#N" the N-th: an instance
        // overrides the template's own one and adds a new one only past the last.
        int ordinal = 1;
        if (hash != std::string::npos) {
          const std::string n = key.substr(hash + 1);
          // The limit of three digits also keeps std::stoi within the range of int.
          if (n.empty() || n.size() > 3 || n.find_first_not_of("0123456789") != std::string::npos ||
              std::stoi(n) < 1) {
            fields.fail("object \"" + obj->path() + "\": \"" + key +
                        "\" should be a component name, optionally followed by #N (N from 1)");
          }
          ordinal = std::stoi(n);
        }
        for (const auto& existing : obj->components()) {
          // The ordinal drops only on a component of exactly this type. For "Door#2" the first
          // Door takes it to 1 and the second to 0, which selects that one. With a single Door
          // nothing is selected and a new one is added below.
          if (&existing->type() == type && --ordinal == 0) {
            c = existing.get();
            break;
          }
        }
      }
      if (!c) {
        if (!type->creatable()) {
          fields.fail("object \"" + obj->path() + "\": component \"" + typeName +
                      "\" cannot be created from a file");
        }
        // The object is not active while staged, so attachComponent does not run awake, and the
        // fields below are filled in before it does.
        c = obj->attachComponent(type->create());
      }
      if (!fields.isObject()) {
        fields.fail("object \"" + obj->path() + "\", component \"" + typeName +
                    "\": expected an object of fields, found " + fields.describe());
      }
      for (const auto& [fieldName, value] : fields.members()) {
        const FieldInfo* f = type->field(fieldName);
        std::string context = "object \"" + obj->path() + "\", component \"" + typeName +
                              "\", field \"" + fieldName + "\": ";
        if (!f) {
          std::string known;
          for (const FieldInfo& fi : type->fields()) known += (known.empty() ? "" : ", ") + fi.name;
          value.fail(
              "object \"" + obj->path() + "\", component \"" + typeName + "\": unknown field \"" +
              fieldName + "\"" +
              (known.empty() ? std::string(" (it has no fields)") : " (known: " + known + ")"));
        }
        // Kept in a member so that deferObject can copy it; an error found much later in resolve
        // still names this object, component and field.
        context_ = context;
        // For such a field checkTemplate stops after the existence test and skips the trial build.
        // The flag is reset on both ways out, so it cannot leak into the next field.
        templatesWhenUsed_ = f->templatesCheckedWhenUsed;
        try {
          f->read(*c, value, *this);
        } catch (const DataError& e) {
          templatesWhenUsed_ = false;
          throw withContext(e, context);
        }
        templatesWhenUsed_ = false;
        context_.clear();
      }
    }
  }

  // Paths start below the instance and leave out its own name, as in "Panel/Button"; "." or an
  // empty path means the instance itself. Components are merged into the target's existing ones,
  // while children are added as new objects.
  void overrides(const JsonNode& ov, GameObject* root) {
    for (const auto& [path, desc] : ov.members()) {
      GameObject* target = (path == "." || path.empty()) ? root : root->findChild(path);
      if (!target)
        desc.fail("override for \"" + path + "\": no such object under \"" + root->path() + "\"");
      if (!desc.isObject()) desc.fail("expected an object description, found " + desc.describe());
      for (const auto& [key, value] : desc.members()) {
        if (!kOverrideKeys.count(key)) {
          value.fail("unknown key \"" + key +
                     "\" in an override (expected one of: " + keyList(kOverrideKeys) + ")");
        }
      }
      props(desc, target);
      if (const JsonNode* comps = desc.find("components")) components(*comps, target, true);
      if (const JsonNode* kids = desc.find("children")) {
        for (const JsonNode& k : kids->items()) node(k, target);
      }
    }
  }

  // Links the object as GameObject::create does, but into the staging scene or a staged parent and
  // without refreshActive, so it stays inactive.
  GameObject* newObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> o(new GameObject(std::move(name)));
    GameObject* raw = o.get();
    if (parent) {
      o->parent_ = parent;
      o->setSceneRecursive(parent->scene_);
      parent->children_.push_back(std::move(o));
      parent->rebuildChildList();
    } else {
      staging_.addRoot(std::move(o));
    }
    return raw;
  }

  // FieldReader -------------------------------------------------------------------------
  void deferObject(const JsonNode& n, std::function<void(GameObject*)> assign) override {
    // Both the node's address and the callback, which refers to the field by reference, are used
    // later. The field must not move in between, which is why the list codec sizes its vector
    // before reading the elements.
    scope_->deferred.push_back({&n, context_, std::move(assign)});
  }

  // The path is checked before the disk is consulted, and the costly trial build comes last.
  void checkTemplate(const JsonNode& n, const std::string& path) override {
    if (!Resources::isSafePath(path))
      n.fail("\"" + path + "\" is not a path inside the assets folder");
    if (!Resources::exists(path, {".json"}))
      n.fail("no template \"" + path + "\" in the assets folder");
    if (!templatesWhenUsed_) validateTemplate(path, n);
  }

  void checkResource(const JsonNode& n, const std::string& path) override {
    if (!Resources::isSafePath(path))
      n.fail("\"" + path + "\" is not a path inside the assets folder");
    if (!Resources::exists(path,
                           {".png", ".svg", ".ogg", ".wav", ".txt", ".json", ".ttf", ".otf"})) {
      n.fail("no resource \"" + path + "\" in the assets folder");
    }
  }

  // Runs after all nodes of the file are built, so a reference may name an object that appears
  // later in the file.
  void resolve(Scope& scope) {
    for (auto& d : scope.deferred) {
      const std::string& path = d.node->asString();
      GameObject* target = nullptr;
      if (scope.root) {
        // Paths in a template leave out the root's name. A button written "Panel/Button" here
        // would be "Canvas/Panel/Button" in a scene file whose root is Canvas.
        target = (path == "." || path.empty()) ? scope.root : scope.root->findChild(path);
      } else {
        // The part before the first slash selects the root and the rest goes to findChild. If
        // several roots share that name, the first one that contains the rest wins.
        size_t slash = path.find('/');
        std::string_view first = std::string_view(path).substr(0, slash);
        for (GameObject* r : scope.sceneRoots) {
          if (r->name() != first) continue;
          target = slash == std::string::npos ? r : r->findChild(path.substr(slash + 1));
          if (target) break;
        }
      }
      if (!target) {
        throw withContext(DataError(d.node->fileName(), d.node->line(), d.node->column(),
                                    "no object at \"" + path + "\" in this file"),
                          d.context);
      }
      try {
        // May fail as well, for instance when the object lacks the component that the reference
        // asks for.
        d.assign(target);
      } catch (const DataError& e) {
        throw withContext(e, d.context);
      }
    }
    scope.deferred.clear();
  }

  Scope* scope_ = nullptr;

 private:
  static DataError withContext(const DataError& e, const std::string& context) {
    // An error can pass through more than one handler; the test for the prefix prevents the same
    // context from being added twice.
    if (context.empty() || e.message().rfind(context, 0) == 0) return e;
    return DataError(e.file(), e.line(), e.column(), context + e.message());
  }

  // A template named by a field is built once, aside, so that its errors show when the
  // file that names it loads rather than when the game first needs it.
  void validateTemplate(const std::string& path, const JsonNode& at) {
    // The set is shared by all builds, so each template is tried once until the caches are cleared
    // or its trial fails.
    std::set<std::string>& validated = validatedTemplates();
    if (validated.count(path)) return;
    validated.insert(path);  // before building: templates may name themselves
    try {
      // A scene of its own, freed with its objects at the end of the block. Neither after-build
      // steps nor lifecycle callbacks run on them.
      Scene aside("", false);
      Build b(aside);
      b.templateStack_ = templateStack_;
      Scope scope;
      b.scope_ = &scope;
      b.templateBase(path, &at, nullptr);
    } catch (const DataError& e) {
      // Forgotten again on failure, so the next file that names this template also reports the
      // problem.
      validated.erase(path);
      // An error already placed in the naming file goes on unchanged. One from inside the template
      // is reported at the value that names it, with the original text attached.
      if (e.file() == at.fileName()) throw;
      throw DataError(at.fileName(), at.line(), at.column(),
                      "template \"" + path + "\" does not load: " + e.what());
    }
  }

  Scene& staging_;
  std::string context_;
  bool templatesWhenUsed_ = false;  // reading a field whose templates are built when used
  // Paths of the templates being built right now, outermost first.
  std::vector<std::string> templateStack_;
  std::vector<std::shared_ptr<TemplateFile>> files_;
};

// ---------------------------------------------------------------------------------------

namespace {

// Runs the after-build steps of a freshly built tree, parents before children. The list is
// taken first: what the steps create is not stepped again.
void runAfterBuild(const std::vector<GameObject*>& roots) {
  std::vector<AfterBuild*> steps;
  std::function<void(GameObject*)> collect = [&](GameObject* o) {
    for (const auto& c : o->components())
      if (auto* a = dynamic_cast<AfterBuild*>(c.get())) steps.push_back(a);
    for (GameObject* k : o->children()) collect(k);
  };
  for (GameObject* r : roots) collect(r);
  for (AfterBuild* a : steps) {
    try {
      // The list holds raw pointers, so a step must not free a component whose own step is still
      // to come.
      a->afterBuild();
    } catch (const DataError&) {
      // Caught first, so that an error with a file position is not wrapped by the general handler
      // below.
      throw;
    } catch (const std::exception& e) {
      auto* c = dynamic_cast<Component*>(a);
      throw DataError(std::string(c ? c->type().name() : "component") + " on \"" +
                      (c ? c->gameObject()->path() : std::string("?")) +
                      "\" could not complete its object: " + e.what());
    }
  }
}

}  // namespace

// The returned scene is not live and none of its components has been awoken. The JSON is needed
// only during the call, as all references are resolved before it returns.
std::unique_ptr<Scene> SceneBuilder::buildScene(const std::string& name, const JsonNode& root) {
  auto scene = std::make_unique<Scene>(name, false);
  if (!root.isObject())
    root.fail("expected a scene object {\"objects\": [...]}, found " + root.describe());
  for (const auto& [key, value] : root.members()) {
    if (key != "objects")
      value.fail("unknown key \"" + key + "\" in a scene file (expected \"objects\")");
  }
  Build b(*scene);
  Build::Scope scope;
  b.scope_ = &scope;
  if (const JsonNode* objs = root.find("objects")) {
    for (const JsonNode& n : objs->items()) b.node(n, nullptr);
  }
  // Comes before the after-build steps, so they find their references already set.
  b.resolve(scope);
  runAfterBuild(scene->roots());
  return scene;
}

// The name "Level1" is looked up as Scenes/Level1 with the extension .json. The path check rejects
// names that would lead out of the assets folder.
std::unique_ptr<Scene> SceneBuilder::buildScene(const std::string& name) {
  std::string path = "Scenes/" + name;
  if (!Resources::isSafePath(path)) throw DataError("\"" + name + "\" is not a scene name");
  auto file = Resources::resolve(path, {".json"});
  if (!file) throw DataError(path + ".json", 0, 0, "no such scene file");
  JsonDocument doc = JsonDocument::parseFile(*file, displayName(*file));
  return buildScene(name, doc.root());
}

GameObject* SceneBuilder::instantiate(const TemplateRef& t, const Placement& where,
                                      const JsonNode* overrides) {
  return instantiate(t, where, overrides, nullptr);
}

// Everything that can reject the data happens while the object is still staged, so a DataError
// from the template, its overrides or its after-build steps leaves the running scene untouched.
GameObject* SceneBuilder::instantiate(const TemplateRef& t, const Placement& where,
                                      const JsonNode* overrides,
                                      const std::function<void(GameObject*)>& prepare) {
  if (t.empty()) throw DataError("no template given");
  Scene staging("", false);
  Build b(staging);
  Build::Scope scope;
  b.scope_ = &scope;
  GameObject* root = b.templateBase(t.path, nullptr, nullptr);
  if (overrides) {
    // The overrides get a scope rooted at the instance, so object paths in them are relative to
    // it. They are resolved separately, after the template's own references.
    Build::Scope ovScope;
    ovScope.root = root;
    b.scope_ = &ovScope;
    if (!overrides->isObject()) overrides->fail("expected an object of overrides");
    b.props(*overrides, root);
    if (const JsonNode* comps = overrides->find("components")) b.components(*comps, root, true);
    if (const JsonNode* ov = overrides->find("overrides")) b.overrides(*ov, root);
    b.resolve(ovScope);
  }
  runAfterBuild({root});
  // Sees the complete object with its overrides applied, but before it joins the running scene and
  // before any awake.
  if (prepare) prepare(root);
  // Takes ownership away from the staging scene, which would otherwise free the object on return.
  std::unique_ptr<GameObject> owned = staging.removeRoot(root);
  if (where.parent) {
    GameObject* p = where.parent;
    owned->parent_ = p;
    owned->setSceneRecursive(p->scene_);
    p->children_.push_back(std::move(owned));
    p->rebuildChildList();
  } else {
    Engine::get().world().activeScene().addRoot(std::move(owned));
  }
  root->transform().forceDirty();
  // Applied after linking, because these are world values that depend on the new parent. Without
  // them the object keeps the local pose from its template.
  if (where.rotation) root->transform().setRotation(*where.rotation);
  if (where.position) root->transform().setPosition(*where.position);
  // The last step: awake and onEnable run here, with parent, scene and pose in place. Under an
  // inactive parent they wait until that parent is activated.
  root->refreshActive();
  return root;
}

// Both go together: a template that is read again must also be checked again. Builds in progress
// keep their documents through files_.
void SceneBuilder::clearTemplateCache() {
  templateCache().clear();
  validatedTemplates().clear();
}

// The variant for callers that do not handle exceptions from bad data: a DataError is logged and
// gives null, so the result must be checked. Other exceptions pass through.
GameObject* instantiate(const TemplateRef& t, const Placement& where) {
  try {
    return SceneBuilder::instantiate(t, where);
  } catch (const DataError& e) {
    Log::error("cannot instantiate \"", t.path, "\": ", e.what());
    return nullptr;
  }
}

}  // namespace eng
