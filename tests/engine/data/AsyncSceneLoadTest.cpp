/*
 * Drives a scene load one Step() at a time and checks what the live scene shows between steps. New
 * objects stay out of the scene until the step that finishes, and a load that fails ends through
 * done() and error() and leaves the old scene standing.
 */
#include <gtest/gtest.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Scene.h"
#include "engine/data/ProjectLoader.h"
#include "tests/engine/data/DataTestTypes.h"

using namespace eng;
using namespace datatest;

namespace {

TEST(AsyncSceneLoad, BuildsInStepsAndGoesLiveAtTheEnd) {
    DataDir dir;
    dir.WriteBaseAssets();
    // A points at C, which comes two objects later, so Peer can be filled only once C's component
    // exists.
    dir.Write("scenes/s.json",
              R"({"objects": [{"name": "A", "components": [{"type": "DataTestMover", "Peer": "/C"}]},
        {"name": "B"}, {"name": "C", "components": [{"type": "DataTestMover"}]}]})");
    AssetDatabase assets;
    ProjectLoader::LoadAssets(dir.path(), assets);
    Scene scene;
    scene.CreateObject("Loading");
    AsyncSceneLoad load(dir.path() / "scenes/s.json", scene, assets);
    EXPECT_FLOAT_EQ(load.progress(), 0);
    float last = 0;
    int steps = 0;
    while (!load.Step()) {
        ++steps;
        EXPECT_GE(load.progress(), last);
        EXPECT_LE(load.progress(), 0.9f);  // building never claims more than 0.9
        last = load.progress();
        EXPECT_NE(scene.Find("/Loading"), nullptr);  // the old scene stays until the end
        EXPECT_EQ(scene.Find("/A"), nullptr);
    }
    // Only calls that returned false are counted, so the finishing call is not among them.
    EXPECT_GE(steps, 4);  // read, three roots, resolve
    EXPECT_FLOAT_EQ(last, 0.9f);
    EXPECT_TRUE(load.done());
    EXPECT_FLOAT_EQ(load.progress(), 1);
    EXPECT_TRUE(load.error().empty());
    EXPECT_EQ(scene.Find("/Loading"), nullptr);
    auto* a = scene.Find("/A")->GetComponent<DataTestMover>();
    EXPECT_EQ(a->Peer, scene.Find("/C")->GetComponent<DataTestMover>());
    EXPECT_TRUE(load.Step());  // further steps do nothing
}

TEST(AsyncSceneLoad, AFailureIsReportedAndLeavesTheSceneAlone) {
    DataDir dir;
    dir.Write("scenes/s.json",
              R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Nope"}]}]})");
    AssetDatabase assets;
    Scene scene;
    scene.CreateObject("Loading");
    AsyncSceneLoad load(dir.path() / "scenes/s.json", scene, assets);
    int guard = 0;
    // The guard ends the loop after at most 100 calls, so a load that never finishes fails at
    // done() instead of hanging.
    while (!load.Step() && ++guard < 100) {
    }
    EXPECT_TRUE(load.done());
    EXPECT_NE(load.error().find("s.json: /objects/1/components/0/type: "), std::string::npos) << load.error();
    // A is valid and comes before the fault, so its absence shows that nothing half built was
    // added.
    ASSERT_EQ(scene.root().childCount(), 1u);
    EXPECT_EQ(scene.root().child(0)->name(), "Loading");
}

}  // namespace
