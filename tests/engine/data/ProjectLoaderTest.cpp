/*
 * Writes small asset and scene files into a scratch folder, loads them through ProjectLoader and
 * checks the live scene, the asset database or the DataError that results. The bad inputs form one
 * table, BadCases, where each row becomes its own test and must stop the load with a message
 * naming the file and place. The other tests cover references across objects, files and loads,
 * survivors, number ranges and CheckAll. Where a test loads both, assets go first, because "@"
 * names in a scene resolve against the AssetDatabase.
 */
#include "engine/core/AssetDatabase.h"
#include "engine/data/DataError.h"
#include "engine/data/ProjectLoader.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "tests/engine/data/DataTestTypes.h"

using namespace eng;
using namespace datatest;

namespace {

// A scene with one object holding one DataTestMover configured by `fields` (a JSON object body).
std::string MoverScene(const std::string& fields) {
    // The closing brackets are fixed here, so fields must be the inside of an object, without
    // braces or a leading comma. The text "Count": 1.5 lands beside "type" and is found at
    // /objects/0/components/0/Count, the pointer that its row in the table expects.
    return R"({"objects": [{"name": "A", "components": [{"type": "DataTestMover")" +
           (fields.empty() ? "" : ", " + fields) + "}]}]}";
}

// A scene with one object "A" with the given object keys and one component (a JSON object body).
std::string OneObject(const std::string& keys, const std::string& component = "") {
    // Unlike in MoverScene, the component text brings its own "type". An empty component leaves
    // out the components key altogether, and empty keys add no comma, so the JSON stays valid
    // either way.
    return R"({"objects": [{"name": "A")" + (keys.empty() ? "" : ", " + keys) +
           (component.empty() ? "" : R"(, "components": [{)" + component + "}]") + "}]}";
}

// One row gives the files to write, what to load and the three parts of the DataError to expect.
// The strings in files are owned because some are built by MoverScene and OneObject, while the
// char pointers refer to literals and need no owner. Each row has to fail in one of the two loads;
// one that loads would reach FAIL in the test.
struct BadCase {
    const char* label;
    std::vector<std::pair<std::string, std::string>> files;  // written over the base assets
    const char* scene;                                       // null: only the assets load
    const char* file;                                        // the file the message must name (suffix)
    // Compared as a whole, and counted from the top of the document named in file. It is a JSON
    // pointer when the content is at fault, a line and column when reading the text itself fails,
    // and empty when the scene file does not exist.
    const char* pointer;
    const char* expected;  // part of what was expected
};

const std::vector<BadCase>& BadCases() {
    // Built on the first call and kept for the whole run, so references to rows stay valid. Lines
    // and columns count from 1: in the malformed row the second line is two spaces, then {"name":
    // "A",, and its second comma is column 16. In the nesting row the load must stop at the 129th
    // of 200 brackets. The Count of 2147483648 is one more than a 32-bit int holds.
    static const std::vector<BadCase> cases = {
        {"malformed json",
         {{"scenes/s.json", "{\"objects\": [\n  {\"name\": \"A\",, }]}"}},
         "scenes/s.json",
         "scenes/s.json",
         "line 2, column 16",
         "valid JSON"},
        {"unknown type",
         {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})"}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/type",
         "unknown type \"Nope\""},
        {"unknown field",
         {{"scenes/s.json", MoverScene(R"("Sped": 2)")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/Sped",
         "a field of DataTestMover"},
        {"unknown object key",
         {{"scenes/s.json", R"({"objects": [{"name": "A", "layr": 3}]})"}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/layr",
         "an object key"},
        {"field of the wrong form",
         {{"scenes/s.json", MoverScene(R"("Count": 1.5)")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/Count",
         "a whole number"},
        {"unknown operation",
         {{"scenes/s.json", MoverScene(R"("OnHit": [{"target": "#DataTestMover", "call": "Jump"}])")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/OnHit/0/call",
         "an operation of DataTestMover"},
        {"wrong argument count",
         {{"scenes/s.json",
           MoverScene(R"("OnHit": [{"target": "#DataTestMover", "call": "Shake", "args": [1, 2, 3]}])")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/OnHit/0/args",
         "0 or 1 or 2 argument(s)"},
        {"wrong argument kind",
         {{"scenes/s.json",
           MoverScene(R"("OnHit": [{"target": "#DataTestMover", "call": "Record", "args": [5]}])")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/OnHit/0/args/0",
         "a string"},
        {"no overload fits the kinds",
         {{"scenes/s.json",
           MoverScene(R"("OnHit": [{"target": "#DataTestMover", "call": "Set", "args": [true]}])")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/OnHit/0/args",
         "Set(int) or Set(float)"},
        {"unknown enum name in a field",
         {{"scenes/s.json", MoverScene(R"("Mode": "medium")")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/Mode",
         "one of \"slow\" \"fast\""},
        {"unknown enum name in an argument",
         {{"scenes/s.json",
           MoverScene(R"("OnHit": [{"target": "#DataTestMover", "call": "SetMode", "args": ["medium"]}])")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/OnHit/0/args/0",
         "one of \"slow\" \"fast\""},
        {"object reference to nothing",
         {{"scenes/s.json", MoverScene(R"("Target": "/Missing")")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/Target",
         "an existing object at \"/Missing\""},
        {"asset reference to nothing",
         {{"scenes/s.json", MoverScene(R"("Stats": "@stats")")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/Stats",
         "did you mean \"Stats\""},
        {"asset reference of the wrong kind",
         {{"scenes/s.json", MoverScene(R"("Stats": "@Chan")")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/Stats",
         "an asset of type DataTestStats"},
        {"component reference of the wrong kind",
         {{"scenes/s.json", MoverScene(R"("Peer": "/A#DataTestBase")")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/Peer",
         "a component of type DataTestMover"},
        {"response target missing",
         {{"scenes/s.json", MoverScene(R"("OnHit": [{"target": "/A/B#DataTestMover", "call": "Ping"}])")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/OnHit/0/target",
         "an existing object at \"/A/B\""},
        {"asset names differing only in case",
         {{"assets/more.json", R"({"assets": [{"type": "DataTestChannel", "name": "chan"}]})"}},
         nullptr,
         "assets/more.json",
         "/assets/0/name",
         "differs from \"Chan\""},
        {"duplicate asset names",
         {{"assets/more.json",
           R"({"assets": [{"type": "DataTestChannel", "name": "Ok"}, {"type": "DataTestStats", "name": "Other"}]})"}},
         nullptr,
         "assets/more.json",
         "/assets/1/name",
         "\"Other\" is also in"},
        {"unknown asset type",
         {{"assets/more.json", R"({"assets": [{"type": "DataTestMover", "name": "X"}]})"}},
         nullptr,
         "assets/more.json",
         "/assets/0/type",
         "is a component type"},
        {"unknown asset field",
         {{"assets/more.json", R"({"assets": [{"type": "DataTestStats", "name": "X", "coin": 1}]})"}},
         nullptr,
         "assets/more.json",
         "/assets/0/coin",
         "a field of DataTestStats (one of: coins, channel)"},
        {"duplicate sibling names",
         {{"scenes/s.json", R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "B"}]}]})"}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/children/1/name",
         "unique among its siblings"},
        {"duplicate root names across an include",
         {{"scenes/s.json", R"({"objects": [{"name": "A"}], "include": ["parts/p.json"]})"},
          {"scenes/parts/p.json", R"({"objects": [{"name": "A"}]})"}},
         "scenes/s.json",
         "scenes/parts/p.json",
         "/objects/0/name",
         "unique among its siblings"},
        {"fault inside an included file",
         {{"scenes/s.json", R"({"include": ["parts/p.json"]})"},
          {"scenes/parts/p.json", R"({"objects": [{"name": "P", "layer": 40}]})"}},
         "scenes/s.json",
         "scenes/parts/p.json",
         "/objects/0/layer",
         "a layer number 0-31"},
        {"missing included file",
         {{"scenes/s.json", R"({"include": ["parts/none.json"]})"}},
         "scenes/s.json",
         "scenes/s.json",
         "/include/0",
         "parts/none.json"},
        {"include cycle",
         {{"scenes/s.json", R"({"include": ["parts/a.json"]})"},
          {"scenes/parts/a.json", R"({"include": ["b.json"]})"},
          {"scenes/parts/b.json", R"({"include": ["a.json"]})"}},
         "scenes/s.json",
         "scenes/parts/b.json",
         "/include/0",
         "an include cycle"},
        {"missing scene file", {}, "scenes/none.json", "scenes/none.json", "", "not found"},
        {"template refers to a scene object",
         {{"templates/t.json",
           R"({"name": "T", "components": [{"type": "DataTestMover", "Target": "/Game"}]})"}},
         nullptr,
         "templates/t.json",
         "/components/0/Target",
         "a template cannot refer to scene objects"},
        // Numbers: finite, within |x| <= 1,000,000 unless a field narrows its range, integers within their
        // type.
        {"position too large for a float",
         {{"scenes/s.json", OneObject(R"("position": [1e300, 0])")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/position/0",
         "a number from -1000000 to 1000000"},
        {"rotation beyond the default range",
         {{"scenes/s.json", OneObject(R"("rotation": -1000001)")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/rotation",
         "a number from -1000000 to 1000000"},
        {"scale beyond a float",
         {{"scenes/s.json", OneObject(R"("scale": [1, 1e39])")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/scale/1",
         "a number from -1000000 to 1000000"},
        {"plain number field beyond the default range",
         {{"scenes/s.json", MoverScene(R"("Speed": -1e300)")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/Speed",
         "a number from -1000000 to 1000000"},
        {"integer beyond its type",
         {{"scenes/s.json", MoverScene(R"("Count": 2147483648)")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/Count",
         "a whole number from -2147483648 to 2147483647"},
        {"collider size too large",
         {{"scenes/s.json", OneObject("", R"("type": "BoxCollider2D", "size": [1e300, 1])")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/size/0",
         "a number from -1000000 to 1000000"},
        {"collider size of zero",
         {{"scenes/s.json", OneObject("", R"("type": "BoxCollider2D", "size": [1, 0])")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/size/1",
         "a number above 0 up to 1000000"},
        {"negative radius",
         {{"scenes/s.json", OneObject("", R"("type": "CircleCollider2D", "radius": -0.5)")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/radius",
         "a number above 0"},
        {"negative drag",
         {{"scenes/s.json", OneObject("", R"("type": "RigidBody2D", "linearDrag": -1)")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/linearDrag",
         "a number from 0 to 1000000"},
        {"gravity scale too large",
         {{"scenes/s.json", OneObject("", R"("type": "RigidBody2D", "gravityScale": 1e300)")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/gravityScale",
         "a number from -1000000 to 1000000"},
        {"mass of zero",
         {{"scenes/s.json", OneObject("", R"("type": "RigidBody2D", "mass": 0)")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/mass",
         "a number from 0.001 to 1000000"},
        {"negative duration",
         {{"scenes/s.json", OneObject("", R"("type": "ParticleSystem", "lifetime": -0.5)")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/lifetime",
         "a number from 0 to 1000000"},
        {"colour component above 1",
         {{"scenes/s.json", OneObject("", R"("type": "SpriteRenderer", "color": [1, 2, 1])")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/color/1",
         "a number from 0 to 1"},
        {"argument too large for a float",
         {{"scenes/s.json",
           MoverScene(R"("OnHit": [{"target": "#DataTestMover", "call": "Shake", "args": [3.4e39]}])")}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/0/OnHit/0/args/0",
         "a number from -1000000 to 1000000"},
        {"vector argument beyond the default range",
         {{"scenes/s.json",
           R"({"objects": [{"name": "A", "components": [{"type": "RigidBody2D"}, {"type": "DataTestMover",
              "OnHit": [{"target": "#RigidBody2D", "call": "SetVelocity", "args": [[0, 1e300]]}]}]}]})"}},
         "scenes/s.json",
         "scenes/s.json",
         "/objects/0/components/1/OnHit/0/args/0/1",
         "a number from -1000000 to 1000000"},
        {"pixels per unit of zero in an asset",
         {{"assets/more.json", R"({"assets": [{"type": "Sprite", "name": "S", "pixelsPerUnit": 0}]})"}},
         nullptr,
         "assets/more.json",
         "/assets/0/pixelsPerUnit",
         "a number above 0 up to 1000000"},
        {"one bad element of a ranged list",
         {{"assets/more.json",
           R"({"assets": [{"type": "AnimationClip", "name": "C", "frames": ["a", "b"], "durations": [0.1, -1]}]})"}},
         nullptr,
         "assets/more.json",
         "/assets/0/durations/1",
         "a number from 0 to 1000000"},
        {"too deeply nested",
         {{"scenes/s.json", std::string(200, '[') + std::string(200, ']')}},
         "scenes/s.json",
         "scenes/s.json",
         "line 1, column 129",
         "nesting no deeper than"},
    };
    return cases;
}

// The parameter is an index into BadCases() rather than a row, so gtest has only a number to copy
// and print.
class BadInput : public testing::TestWithParam<size_t> {};

// Runs one row. The asset load and the scene load share one try block, since a row may fail in
// either, and the scene is checked after both to show that a refused load changed nothing.
TEST_P(BadInput, StopsWithOneMessageNamingFileAndPointer) {
    const BadCase& c = BadCases()[GetParam()];
    SCOPED_TRACE(c.label);
    DataDir dir;
    dir.WriteBaseAssets();
    // The folder starts with the base assets, so a row's files can use "@Stats" or clash with
    // "Chan"; such a clash must be blamed on assets/more.json, not on base.json.
    for (const auto& [rel, text] : c.files) dir.Write(rel, text);
    Scene scene;
    scene.CreateObject("Old");
    AssetDatabase assets;
    try {
        ProjectLoader::LoadAssets(dir.path(), assets);
        if (c.scene) ProjectLoader::LoadScene(dir.path() / c.scene, scene, assets);
        // FAIL returns from the test, so the checks on the scene run only after a DataError was
        // caught.
        FAIL() << "no DataError";
    } catch (const DataError& e) {
        // Only the end of the path is compared, because the scratch folder in front of it is not
        // part of the row.
        EXPECT_TRUE(e.file().ends_with(c.file)) << e.what();
        EXPECT_EQ(e.pointer(), c.pointer) << e.what();
        // Row texts are fragments, so wording around them can change without touching the table.
        EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos);
    }
    // A failed load leaves the scene as it was.
    ASSERT_EQ(scene.root().childCount(), 1u);
    EXPECT_EQ(scene.root().child(0)->name(), "Old");
}

// Range leaves out its end value, so the indices run from 0 to the last row, and a new row becomes
// a test without any change here.
INSTANTIATE_TEST_SUITE_P(DataLoader, BadInput, testing::Range<size_t>(0, BadCases().size()),
                         [](const testing::TestParamInfo<size_t>& tested) {
                             // gtest accepts only letters, digits and underscores in these names
                             // and wants them unique. "field of the wrong form" becomes
                             // field_of_the_wrong_form, so two labels must not differ in spaces or
                             // punctuation alone.
                             std::string n = BadCases()[tested.param].label;
                             // isalnum is undefined for most negative values, hence the cast to
                             // unsigned char.
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(DataLoader, ObjectAndComponentFieldsReadNullOnceTheirTargetIsDestroyed) {
    DataDir dir;
    dir.WriteBaseAssets();
    // A comes first and names B, so both fields point forward to an object listed later.
    dir.Write("scenes/s.json", R"({"objects": [
        {"name": "A", "components": [{"type": "DataTestMover", "Target": "/B", "Peer": "/B#DataTestMover"}]},
        {"name": "B", "components": [{"type": "DataTestMover"}]}]})");
    AssetDatabase assets;
    ProjectLoader::LoadAssets(dir.path(), assets);
    Scene scene;
    ProjectLoader::LoadScene(dir.path() / "scenes/s.json", scene, assets);
    auto* a = scene.Find("/A")->GetComponent<DataTestMover>();
    GameObject* b = scene.Find("/B");
    // Confirms that the reference worked at first; otherwise the null check on Target below would
    // pass for a field that was never filled.
    ASSERT_EQ(a->Target, b);
    scene.Destroy(b);
    // The fields are checked after the flush; what they read between Destroy and FlushDestroyed is
    // not tested.
    scene.FlushDestroyed();
    EXPECT_EQ(a->Target, nullptr);
    EXPECT_EQ(a->Peer, nullptr);
    // A new object in the freed slots is not what the fields meant.
    GameObject* newcomer = scene.CreateObject("B");
    // The newcomer repeats B's name and component type, so a field that looked up "/B" again would
    // wrongly find it.
    newcomer->AddComponent<DataTestMover>();
    EXPECT_EQ(a->Target, nullptr);
    EXPECT_EQ(a->Peer, nullptr);
}

TEST(DataLoader, SceneObjectsAreConfiguredBeforeCreationAndReferencesResolve) {
    DataDir dir;
    dir.WriteBaseAssets();
    // From root A, "./B/C" has to reach the same object as "/B/C", so the path does not begin
    // among A's own children.
    dir.Write("scenes/s.json", R"({"objects": [
        {"name": "A", "layer": 8, "tag": "Coin", "position": [1, 2], "scale": [2, 3], "components": [
            {"type": "DataTestMover", "Speed": 4.5, "Mode": "fast", "Peer": "/B/C#DataTestMover",
             "Target": "./B/C", "Stats": "@Stats", "Channels": ["@Chan", "@Other"]}]},
        {"name": "B", "active": false, "children": [{"name": "C", "components": [{"type": "DataTestMover"}]}]}
    ], "include": ["parts/more.json"]})");
    // D comes from the included file and refers to /A in the file that includes it, so paths have
    // to resolve over the combined scene.
    dir.Write("scenes/parts/more.json", R"({"objects": [{"name": "D", "components": [
        {"type": "DataTestMover", "Peer": "/A", "enabled": false}]}]})");
    AssetDatabase assets;
    ProjectLoader::LoadAssets(dir.path(), assets);
    Scene scene;
    ProjectLoader::LoadScene(dir.path() / "scenes/s.json", scene, assets);

    auto* a = scene.Find("/A")->GetComponent<DataTestMover>();
    auto* c = scene.Find("/B/C")->GetComponent<DataTestMover>();
    auto* d = scene.Find("/D")->GetComponent<DataTestMover>();
    // Stops here if a component is missing, since the lines below dereference all three.
    ASSERT_TRUE(a && c && d);
    EXPECT_EQ(a->gameObject()->layer(), 8);
    EXPECT_EQ(a->gameObject()->tag(), "Coin");
    // The data gives two numbers; the third becomes 0 for a position and 1 for a scale.
    EXPECT_EQ(a->transform().localPosition(), Vec3(1, 2, 0));
    EXPECT_EQ(a->transform().localScale(), Vec3(2, 3, 1));
    EXPECT_EQ(a->Mode, DataTestMode::fast);
    EXPECT_EQ(a->Peer, c);
    EXPECT_EQ(a->Target, c->gameObject());
    EXPECT_EQ(a->Stats, assets.Find<DataTestStats>("Stats"));
    ASSERT_EQ(a->Channels.size(), 2u);
    // List order is kept: "@Other" was second in the data.
    EXPECT_EQ(a->Channels[1], assets.Find("Other"));
    EXPECT_EQ(d->Peer, a);  // a path without "#" takes the field's type on that object
    EXPECT_FALSE(d->enabled());
    // Creation saw the data, and an object loaded inactive is not created yet.
    EXPECT_TRUE(a->awoken);
    // Speed starts as 1 and awakeSpeed as -1, so 4.5 here means Awake ran after the field was
    // filled from the data.
    EXPECT_FLOAT_EQ(a->awakeSpeed, 4.5f);
    EXPECT_EQ(a->awakePeer, c);
    // C sits under the inactive B, so its Awake has not run, although A's references to it already
    // resolve.
    EXPECT_FALSE(c->awoken);
}

TEST(DataLoader, AssetsReferToEachOtherAcrossFilesAndLoadInDependencyOrder) {
    DataDir dir;
    // a.json names an asset that b.json defines, so taking the files by name alone would put Stats
    // first. The base assets are left out, which keeps the count of 2 below exact.
    dir.Write("assets/a.json",
              R"({"assets": [{"type": "DataTestStats", "name": "Stats", "channel": "@Late"}]})");
    dir.Write("assets/b.json", R"({"assets": [{"type": "DataTestChannel", "name": "Late", "raised": 2}]})");
    AssetDatabase assets;
    ProjectLoader::LoadAssets(dir.path(), assets);
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_EQ(assets.at(0)->name(), "Late");  // used by Stats, so enabled first
    EXPECT_EQ(assets.Find<DataTestStats>("Stats")->channel, assets.Find("Late"));
    EXPECT_EQ(assets.Find<DataTestChannel>("Late")->raised, 2);
}

TEST(DataLoader, SceneLoadKeepsSurvivorsAndLetsTheNewSceneReferToThem) {
    DataDir dir;
    dir.WriteBaseAssets();
    dir.Write("scenes/first.json", R"({"objects": [
        {"name": "Keeper", "surviveSceneLoad": true, "components": [{"type": "DataTestMover"}]},
        {"name": "Temp"}]})");
    // second.json has no Keeper of its own, so the path has to resolve against the survivor in the
    // live scene.
    dir.Write("scenes/second.json", MoverScene(R"("Peer": "/Keeper#DataTestMover")"));
    AssetDatabase assets;
    ProjectLoader::LoadAssets(dir.path(), assets);
    Scene scene;
    ProjectLoader::LoadScene(dir.path() / "scenes/first.json", scene, assets);
    auto* keeper = scene.Find("/Keeper")->GetComponent<DataTestMover>();
    ProjectLoader::LoadScene(dir.path() / "scenes/second.json", scene, assets);
    // Comparing pointers shows that the same component lived on, rather than an equal one built
    // again.
    EXPECT_EQ(scene.Find("/Keeper")->GetComponent<DataTestMover>(), keeper);
    EXPECT_EQ(scene.Find("/Temp"), nullptr);
    EXPECT_EQ(scene.Find("/A")->GetComponent<DataTestMover>()->Peer, keeper);

    // A survivor may not be nested: only roots outlive a load.
    dir.Write("scenes/bad.json",
              R"({"objects": [{"name": "P", "children": [{"name": "K", "surviveSceneLoad": true}]}]})");
    EXPECT_THROW(ProjectLoader::LoadScene(dir.path() / "scenes/bad.json", scene, assets), DataError);
}

TEST(DataLoader, CheckAllReportsEachBrokenSceneAndIgnoresIncludedParts) {
    DataDir dir;
    dir.WriteBaseAssets();
    dir.Write("scenes/good.json", R"({"include": ["parts/p.json"]})");
    // CheckAll has to load the assets as well, or the "@Stats" used here would be reported as
    // missing.
    dir.Write("scenes/parts/p.json", MoverScene(R"("Stats": "@Stats")"));
    dir.Write("scenes/parts/alone.json", MoverScene(R"("Nope": 1)"));  // never loaded on its own
    dir.Write("scenes/bad1.json", MoverScene(R"("Stats": "@Missing")"));
    // The text ends after its one character, so the fault is placed just past it, at column 2.
    dir.Write("scenes/bad2.json", "{");
    std::vector<std::string> messages = ProjectLoader::CheckAll(dir.path());
    // Of the three scenes directly in the folder two are broken, and they are reported in the
    // order bad1, bad2. parts/alone.json adds nothing, although its field is unknown.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("bad1.json: /objects/0/components/0/Stats: "), std::string::npos)
        << messages[0];
    EXPECT_NE(messages[1].find("bad2.json: line 1, column 2"), std::string::npos) << messages[1];

    dir.Write("assets/broken.json", R"({"assets": 3})");
    messages = ProjectLoader::CheckAll(dir.path());
    // bad1.json and bad2.json are still broken, but with a broken asset file only that one fault
    // is reported.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("broken.json: /assets: "), std::string::npos) << messages[0];
}

TEST(DataLoader, NumbersAtTheEdgesOfTheirRangesLoadExactly) {
    DataDir dir;
    dir.WriteBaseAssets();
    // The bounds themselves are accepted: 1000000 either way, a drag of 0 and a mass of 0.001. A
    // collider size must be above 0, so a small 1e-6 is used at its lower end, while an object's
    // scale may be 0. The Count of -2147483648 is the lowest 32-bit int.
    dir.Write("scenes/s.json",
              R"({"objects": [{"name": "A", "position": [1000000, -1000000], "rotation": -1e6,
        "scale": [0, 0], "components": [{"type": "DataTestMover", "Speed": 1e6, "Count": -2147483648},
        {"type": "RigidBody2D", "linearDrag": 0, "mass": 0.001}, {"type": "BoxCollider2D", "size": [1e-6, 1e6]}]}]})");
    Scene scene;
    AssetDatabase assets;
    ProjectLoader::LoadAssets(dir.path(), assets);
    ProjectLoader::LoadScene(dir.path() / "scenes/s.json", scene, assets);
    GameObject* a = scene.FindByName("A");
    ASSERT_NE(a, nullptr);
    // Plain equality works here: a float holds whole numbers up to 16777216 exactly, so 1e6 loses
    // nothing.
    EXPECT_EQ(a->transform().localPosition().x, 1e6f);
    EXPECT_EQ(a->transform().localPosition().y, -1e6f);
    EXPECT_EQ(a->transform().localRotation(), -1e6f);
    EXPECT_EQ(a->GetComponent<DataTestMover>()->Speed, 1e6f);
    EXPECT_EQ(a->GetComponent<DataTestMover>()->Count, INT32_MIN);
    // 1e-6 has no exact float form, so the loaded value has to round to the same float as the
    // literal.
    EXPECT_EQ(a->GetComponent<BoxCollider2D>()->size.x, 1e-6f);
}

TEST(DataLoader, ShippedDataIsValid) {
    // RUNNER_SOURCE_DIR must be a string literal, as it is joined to "/assets" at compile time.
    std::vector<std::string> messages = ProjectLoader::CheckAll(RUNNER_SOURCE_DIR "/assets");
    // Each message becomes a failure of its own, so one run lists all that CheckAll returned; an
    // empty list passes.
    for (const auto& m : messages) ADD_FAILURE() << m;
}

}  // namespace
