// Scene and template files: field values, references, templates, and the errors that a
// broken file gives.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "test_support.h"

using namespace eng;
using testing::HasSubstr;
using testing_support::Probe;

namespace {

// Writes small JSON scenes and templates into a temporary assets folder, loads them through
// SceneManager or SceneBuilder, and checks the live objects or the logged error. Files must be
// written before the load that uses them, because templates are looked up while a scene loads.
// Probe is the component the files fill in, and its fields cover the kinds of value a file can
// hold. The broken files share one parameterised test that first loads a good scene and then
// expects it to survive. The last test goes the other way, from a live component to JSON text.
class SceneFiles : public testing_support::EngineTest {
 protected:
  // The log is reached through a static call and outlives a single test; entries left by an
  // earlier test would upset the count of awake calls in the instantiate test.
  SceneFiles() { Probe::log().clear(); }
  testing_support::TempAssets assets;
};

TEST_F(SceneFiles, FieldsOfEveryKindAndReferencesWithinTheFile) {
  // Paths start at the top of the file: a top-level object goes by its name, a child by parent and
  // name, as in Hub/Arm. Hub refers to Sat, which is listed after it, so references can only be
  // resolved once the objects of the file exist.
  assets.write("Scenes/Main.json", R"({
    "objects": [
      {"name": "Hub", "position": [1, 2], "rotation": 90, "scale": 2,
       "components": {"Probe": {
         "number": 3, "value": 2.5, "text": "hi", "point": [1, 2, 3], "tint": "#FF800080",
         "other": "Hub/Arm", "peer": "Sat", "many": ["Sat", "Hub", "Hub/Arm"], "values": [1, 2.5],
         "mode": "Fast", "spawn": "Templates/Blob", "perMode": {"Fast": 2, "Off": 1},
         "byName": {"b": 1.5, "a": 2}}},
       "children": [{"name": "Arm", "tag": "clickable", "layer": 4, "active": false, "position": [1, 0]}]},
      {"name": "Sat", "components": {"Probe": {"tint": [0.5, 0.25, 1], "other": null}}}
    ]})");
  // Needed although nothing is instantiated from it here: a template field that names a missing
  // template makes the whole scene fail, as one of the broken cases shows.
  assets.write("Templates/Blob.json", R"({"name": "Blob"})");
  ASSERT_TRUE(SceneManager::loadScene("Main"));
  frames(1);
  GameObject* hub = GameObject::find("Hub");
  ASSERT_NE(hub, nullptr);
  Probe* p = hub->getComponent<Probe>();
  GameObject* arm = hub->findChild("Arm");
  GameObject* sat = GameObject::find("Sat");
  EXPECT_EQ(p->number, 3);
  EXPECT_FLOAT_EQ(p->value, 2.5f);
  EXPECT_EQ(p->text, "hi");
  EXPECT_EQ(p->point, Vec3(1, 2, 3));
  // The hex digits are red, green, blue, alpha: FF 80 00 80 gives 255, 128, 0, 128.
  EXPECT_EQ(p->tint, Color::rgba8(255, 128, 0, 128));
  EXPECT_EQ(p->other.get(), arm);
  // The file names only the object Sat; the field's type, Ref<Probe>, decides which component of
  // it is meant.
  EXPECT_EQ(p->peer.get(), sat->getComponent<Probe>());
  ASSERT_EQ(p->many.size(), 3u);
  EXPECT_EQ(p->many[2].get(), arm);
  EXPECT_EQ(p->values, (std::vector<float>{1, 2.5f}));
  EXPECT_EQ(p->mode, Probe::Mode::Fast);
  EXPECT_EQ(p->spawn.path, "Templates/Blob");
  // Keys are enum names in the file. Their order there does not matter, since the map sorts them
  // by enum value.
  EXPECT_EQ(p->perMode,
            (std::map<Probe::Mode, int>{{Probe::Mode::Off, 1}, {Probe::Mode::Fast, 2}}));
  EXPECT_EQ(p->byName, (std::map<std::string, float>{{"a", 2}, {"b", 1.5f}}));
  // With three numbers the alpha is 1.
  EXPECT_EQ(sat->getComponent<Probe>()->tint, Color(0.5f, 0.25f, 1, 1));
  // An explicit null counts as a reference that was not set.
  EXPECT_FALSE(sat->getComponent<Probe>()->other.wasSet());
  EXPECT_EQ(arm->tag(), "clickable");
  EXPECT_EQ(arm->layer(), 4);
  EXPECT_FALSE(arm->activeSelf());
  // The child's world pose comes through the parent's rotation and scale.
  Vec3 w = arm->transform().position();
  // Arm's local (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2), then moved by
  // Hub's (1, 2) to (1, 4).
  EXPECT_NEAR(w.x, 1, 1e-5);
  EXPECT_NEAR(w.y, 4, 1e-5);
}

TEST_F(SceneFiles, TemplatesNestOverrideAndResolveTheirOwnReferences) {
  // The path "." means the root of the template being written, whatever name or place an instance
  // gives it.
  assets.write("Templates/Limb.json",
               R"({"name": "Limb", "components": {"Probe": {"number": 1, "other": "."}}})");
  // One template used twice: the name given beside each use tells the two children apart and is
  // what paths such as "Arm" refer to.
  assets.write("Templates/Body.json", R"({
    "name": "Body", "components": {"Probe": {"other": "Arm", "number": 10}},
    "children": [{"template": "Templates/Limb", "name": "Arm"}, {"template": "Templates/Limb", "name": "Leg"}]})");
  // Three ways to change an instance: components merges into the template's root, overrides
  // reaches an object inside the template by its path, and children adds new objects beside the
  // template's own. Man's number goes from 10 to 20, while its other reference, not mentioned
  // here, stays as the template set it.
  assets.write("Scenes/Main.json", R"({"objects": [
    {"template": "Templates/Body", "name": "Man", "position": [5, 0],
     "components": {"Probe": {"number": 20}},
     "overrides": {"Leg": {"components": {"Probe": {"number": 2}}, "active": false}},
     "children": [{"name": "Hat"}]},
    {"name": "Watcher", "components": {"Probe": {"other": "Man/Arm"}}}]})");
  ASSERT_TRUE(SceneManager::loadScene("Main"));
  frames(1);
  GameObject* man = GameObject::find("Man");
  ASSERT_NE(man, nullptr);
  GameObject* arm = man->findChild("Arm");
  GameObject* leg = man->findChild("Leg");
  ASSERT_NE(arm, nullptr);
  ASSERT_NE(leg, nullptr);
  EXPECT_EQ(man->getComponent<Probe>()->number, 20) << "the instance's value wins";
  EXPECT_EQ(man->getComponent<Probe>()->other.get(), arm)
      << "a template path resolves in the template";
  // Limb is nested in Body, which is nested in the scene, yet "." still stops at Limb's root, not
  // at Man.
  EXPECT_EQ(arm->getComponent<Probe>()->other.get(), arm) << "\".\" is the template's own root";
  EXPECT_EQ(leg->getComponent<Probe>()->number, 2);
  EXPECT_FALSE(leg->activeSelf());
  EXPECT_NE(man->findChild("Hat"), nullptr);
  EXPECT_EQ(man->components().size(), 1u) << "merged, not added twice";
  // The scene can refer to objects that came out of a template, under the names the instance gave:
  // Man, not Body.
  EXPECT_EQ(GameObject::find("Watcher")->getComponent<Probe>()->other.get(), arm);
  EXPECT_FLOAT_EQ(man->transform().position().x, 5);
}

TEST_F(SceneFiles, AnInstanceOverridesTheNthComponentOfATypeByItsNumber) {
  // A solid shape and a larger tap area of one type: the instance resizes the second one,
  // which must stay the template's own (a new one would lose its other settings).
  assets.write("Templates/Twin.json", R"({"name": "Twin", "components": {
    "Probe": {"number": 1, "text": "solid"}, "Probe#2": {"number": 2, "text": "area"}}})");
  // A changes the second Probe of the template. B asks for number 3 where the template has two, so
  // a third one is added.
  assets.write("Scenes/Main.json", R"({"objects": [
    {"template": "Templates/Twin", "name": "A", "components": {"Probe#2": {"number": 20}}},
    {"template": "Templates/Twin", "name": "B", "components": {"Probe#3": {"number": 3}}}]})");
  ASSERT_TRUE(SceneManager::loadScene("Main"));
  frames(1);
  GameObject* a = GameObject::find("A");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->components().size(), 2u);
  // Numbers in the file count from 1 and follow the order of the components, so Probe#2 sits at
  // index 1.
  auto* second = dynamic_cast<Probe*>(a->components()[1].get());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->number, 20);
  EXPECT_EQ(second->text, "area") << "the template's other settings stay";
  EXPECT_EQ(GameObject::find("B")->components().size(), 3u) << "past the last, a new one";

  LogCapture logs;
  // What follows the # must be a number; anything else is reported instead of being taken as a new
  // component.
  assets.write("Scenes/Bad.json", R"({"objects": [
    {"template": "Templates/Twin", "name": "C", "components": {"Probe#x": {"number": 1}}}]})");
  SceneManager::loadScene("Bad");
  frames(1);
  EXPECT_TRUE(logs.contains("\"Probe#x\" should be a component name", LogLevel::Error))
      << logs.all();
}

TEST_F(SceneFiles, InstantiateMakesIndependentCopiesAtAPlace) {
  assets.write("Templates/Blob.json",
               R"({"name": "Blob", "components": {"Probe": {"other": "Core"}},
    "children": [{"name": "Core", "position": [0, 1]}]})");
  GameObject* parent = GameObject::create("Parent");
  // Moves the parent off the origin, so that world and local positions differ and the checks below
  // can tell them apart.
  parent->transform().setPosition({10, 0, 0});
  // The position given is in world space: x = 12 under a parent at x = 10 leaves a local x of 2.
  GameObject* a = SceneBuilder::instantiate({"Templates/Blob"}, {parent, Vec3(12, 3, 0), 45.0f});
  GameObject* b = SceneBuilder::instantiate({"Templates/Blob"});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->parent(), parent);
  EXPECT_NEAR(a->transform().position().x, 12, 1e-5);
  EXPECT_NEAR(a->transform().localPosition().x, 2, 1e-5);
  EXPECT_NEAR(a->transform().rotation(), 45, 1e-5);
  EXPECT_EQ(a->getComponent<Probe>()->other.get(), a->findChild("Core"));
  EXPECT_EQ(b->getComponent<Probe>()->other.get(), b->findChild("Core"))
      << "each copy refers to its own parts";
  // The copy's awake and onEnable ran before instantiate returned.
  EXPECT_EQ(testing_support::only(Probe::log(), "awake").size(), 2u);
  JsonDocument ov = JsonDocument::parse(
      R"({"name": "Named", "components": {"Probe": {"number": 9}}})", "overrides");
  // The overrides are passed as a pointer into the parsed document, so ov has to outlive this
  // call. They merge like an instance in a scene file, with the name and the number replaced.
  GameObject* c = SceneBuilder::instantiate({"Templates/Blob"}, {}, &ov.root());
  EXPECT_EQ(c->name(), "Named");
  EXPECT_EQ(c->getComponent<Probe>()->number, 9);
}

// One row of the table below: what becomes the test's name, so it must stay unique after its
// punctuation and spaces are replaced; scene is the whole text of Scenes/Broken.json; expected
// must appear word for word in the log.
struct BrokenCase {
  const char* what;
  const char* scene;
  const char* expected;  // parts of the one error line
};

class BrokenSceneFiles : public SceneFiles, public testing::WithParamInterface<BrokenCase> {};

// Each case runs with the same two faulty templates on disk. They do no harm until a scene names
// them, which is why Good still loads.
TEST_P(BrokenSceneFiles, FailWithOneClearErrorAndKeepThePreviousScene) {
  assets.write("Scenes/Good.json",
               R"({"objects": [{"name": "Stays", "components": {"Probe": {}}}]})");
  assets.write("Templates/Loop.json",
               R"({"name": "Loop", "children": [{"template": "Templates/Loop"}]})");
  assets.write("Templates/Bad.json", R"({"name": "Bad", "components": {"Nope": {}}})");
  // Gives the failed load something to preserve. Without a scene already active, the checks for
  // the name Good and the object Stays would have nothing to show.
  ASSERT_TRUE(SceneManager::loadScene("Good"));
  frames(1);
  assets.write("Scenes/Broken.json", GetParam().scene);
  LogCapture logs;
  EXPECT_FALSE(SceneManager::loadScene("Broken"));
  // Lets frames pass before looking, so a scene switch or a destruction put off to a later frame
  // would show up too.
  frames(2);
  EXPECT_EQ(SceneManager::activeSceneName(), "Good");
  EXPECT_NE(GameObject::find("Stays"), nullptr);
  std::string all = logs.all();
  // Exactly one line, so a fault deep in a nested object or template must not be reported again at
  // each level above it.
  EXPECT_EQ(logs.count("not loaded"), 1) << all;
  EXPECT_THAT(all, HasSubstr(GetParam().expected));
  // The error names the file where the fault is written: the scene, or a template it uses.
  EXPECT_THAT(all,
              testing::ContainsRegex("(Scenes/Broken|Templates/[A-Za-z]+)\\.json:[0-9]+:[0-9]+: "));
}

// Where an expected text has a position, it is line:column, both counted from 1, and points at the
// offending value, not its key. In the first case the second line is indented by 2, "Prob" takes
// columns 18 to 23, and its value opens at column 26, hence 2:26. In the syntax error it is the
// second comma, at 2:16. Changing the spacing or line breaks of a scene text therefore changes its
// expected position. The self-including template is reported in Templates/Loop.json, where the
// fault is written, not in the scene.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSceneFiles,
    testing::Values(
        BrokenCase{"unknown component", R"({"objects": [{"name": "A",
  "components": {"Prob": {}}}]})",
                   R"(2:26: object "A": unknown component "Prob")"},
        BrokenCase{"unknown field",
                   R"({"objects": [{"name": "A", "components": {"Probe": {"nmber": 1}}}]})",
                   R"(object "A", component "Probe": unknown field "nmber")"},
        BrokenCase{
            "wrong type", R"({"objects": [{"name": "A", "children": [{"name": "B",
  "components": {"Probe": {"number": "three"}}}]}]})",
            R"(2:38: object "A/B", component "Probe", field "number": expected a whole number, found a string)"},
        BrokenCase{"broken reference",
                   R"({"objects": [{"name": "A", "components": {"Probe": {"other": "Missing"}}}]})",
                   R"(field "other": no object at "Missing" in this file)"},
        BrokenCase{
            "reference to an object without the component",
            R"({"objects": [{"name": "A", "components": {"Probe": {"peer": "B"}}}, {"name": "B"}]})",
            R"(field "peer": object "B" has no Probe component)"},
        BrokenCase{"unknown enum value",
                   R"({"objects": [{"name": "A", "components": {"Probe": {"mode": "Medium"}}}]})",
                   R"(unknown value "Medium" (expected one of: Off, Slow, Fast))"},
        BrokenCase{
            "unknown enum key",
            R"({"objects": [{"name": "A", "components": {"Probe": {"perMode": {"Slow": 1,
  "Medium": 2}}}}]})",
            R"(2:13: object "A", component "Probe", field "perMode": unknown key "Medium" (expected one of: Off, Slow, Fast))"},
        BrokenCase{"missing template", R"({"objects": [{"template": "Templates/Gone"}]})",
                   R"(no template "Templates/Gone")"},
        BrokenCase{
            "template field naming a missing template",
            R"({"objects": [{"name": "A", "components": {"Probe": {"spawn": "Templates/Gone"}}}]})",
            R"(field "spawn": no template "Templates/Gone")"},
        BrokenCase{
            "template field naming a broken template",
            R"({"objects": [{"name": "A", "components": {"Probe": {"spawn": "Templates/Bad"}}}]})",
            R"(unknown component "Nope")"},
        BrokenCase{"template that includes itself",
                   R"({"objects": [{"template": "Templates/Loop"}]})",
                   R"(Templates/Loop.json:1:44: template "Templates/Loop" includes itself)"},
        BrokenCase{"misspelt object key", R"({"objects": [{"name": "A", "positon": [0, 0]}]})",
                   R"(unknown key "positon")"},
        BrokenCase{"path out of the assets", R"({"objects": [{"template": "../secrets"}]})",
                   R"(is not a path inside the assets folder)"},
        BrokenCase{"overflowing number",
                   R"({"objects": [{"name": "A", "components": {"Probe": {"value": 1e400}}}]})",
                   R"(Broken.json:1:62: object "A", component "Probe", field "value": the )"
                   R"(number 1e400 is out of range)"},
        BrokenCase{"position of the wrong type",
                   R"({"objects": [{"name": "A", "children": [{"name": "B", "position": "up"}]}]})",
                   R"(Broken.json:1:67: object "A/B", field "position": expected [x, y] or )"
                   R"([x, y, z], found a string)"},
        BrokenCase{"overflowing position",
                   R"({"objects": [{"name": "A", "position": [0, -1e400]}]})",
                   R"(Broken.json:1:44: object "A", field "position": the number -1e400 is out )"},
        BrokenCase{"syntax error", "{\"objects\": [\n  {\"name\": \"A\",, }]}",
                   R"(2:16: syntax error)"}),
    [](const testing::TestParamInfo<BrokenCase>& i) {
      // GoogleTest allows only letters, digits and underscores in these names, so "unknown field"
      // becomes unknown_field. Two descriptions that map to the same name would clash.
      std::string n;
      for (const char* c = i.param.what; *c; ++c)
        n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return n;
    });

TEST_F(SceneFiles, TheRegistryDescribesFieldsForToolsAndWritesThemBack) {
  const ComponentType* t = ComponentType::byName("Probe");
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->field("many"), nullptr);
  EXPECT_EQ(t->field("many")->typeName, "list<Ref<GameObject>>");
  EXPECT_EQ(t->field("peer")->typeName, "Ref<Probe>");
  GameObject* a = GameObject::create("A");
  Probe* p = a->addComponent<Probe>();
  p->values = {1, 2};
  p->mode = Probe::Mode::Slow;
  // Filled with Fast first, but written with Off first: the map is ordered by enum value, which
  // keeps the output stable.
  p->perMode = {{Probe::Mode::Fast, 3}, {Probe::Mode::Off, 1}};
  p->byName = {{"x", 1}, {"y", 2}};
  // References are written as paths, so a top-level object comes out as its bare name, the same
  // form a scene file uses.
  p->other = a;
  // Uses a fresh writer for each field, so each text holds that one value alone.
  auto text = [&](const char* field) {
    JsonWriter w;
    t->field(field)->write(*p, w);
    return w.text();
  };
  EXPECT_EQ(text("values"), "[1,2]");
  EXPECT_EQ(text("mode"), "\"Slow\"");
  EXPECT_EQ(text("perMode"), R"({"Off":1,"Fast":3})");
  EXPECT_EQ(text("byName"), R"({"x":1,"y":2})");
  // The type name gives only the kind of the values; that the keys are enum names does not show in
  // it.
  EXPECT_EQ(t->field("perMode")->typeName, "map<int>");
  EXPECT_EQ(text("other"), "\"A\"");
}

}  // namespace
