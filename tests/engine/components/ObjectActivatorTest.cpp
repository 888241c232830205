/*
 * A scene written as JSON is loaded, and its events are fired to switch a door object through its
 * ObjectActivator. The path under test runs from the "OnHit" entry in the data, through the target
 * path and the operation name, to the active flags of the door and its child.
 */
#include "engine/components/ObjectActivator.h"

#include <gtest/gtest.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/ProjectLoader.h"
#include "tests/engine/data/DataTestTypes.h"

using namespace eng;
using namespace datatest;

namespace {

// Scene data switches a door (with a child) through its activator: "Off" deactivates it, "On" activates
// it again, "Set" passes the flag.
TEST(ObjectActivator, ResponsesFromDataSwitchItsObjectAndItsChildrenOffAndOnAgain) {
    DataDir dir;
    dir.WriteBaseAssets();
    dir.Write("scenes/s.json", R"({"objects": [
        {"name": "Off", "components": [{"type": "DataTestMover",
            "OnHit": [{"target": "/Door#ObjectActivator", "call": "Deactivate"}]}]},
        {"name": "On", "components": [{"type": "DataTestMover",
            "OnHit": [{"target": "/Door#ObjectActivator", "call": "Activate"}]}]},
        {"name": "Set", "components": [{"type": "DataTestMover",
            "OnHit": [{"target": "/Door#ObjectActivator", "call": "SetActive", "args": [false]}]}]},
        {"name": "Door", "components": [{"type": "ObjectActivator"}], "children": [{"name": "Panel"}]}]})");
    AssetDatabase assets;
    Scene scene;
    // The assets go first, because LoadScene is handed the filled database.
    ProjectLoader::LoadAssets(dir.path(), assets);
    ProjectLoader::LoadScene(dir.path() / "scenes/s.json", scene, assets);
    GameObject* door = scene.Find("/Door");
    GameObject* panel = scene.Find("/Door/Panel");
    ASSERT_NE(door, nullptr);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(door->GetComponent<ObjectActivator>(), nullptr);
    // Finds the object by its path and fires OnHit, which runs whatever the scene data bound to
    // it.
    auto press = [&](const char* path) { scene.Find(path)->GetComponent<DataTestMover>()->OnHit.Invoke(); };

    press("/Off");
    EXPECT_FALSE(door->activeSelf());
    // Nothing addresses Panel itself; it is inactive in the hierarchy because its parent is.
    EXPECT_FALSE(panel->activeInHierarchy());
    press("/On");  // an activator on an inactive object still answers
    EXPECT_TRUE(door->activeSelf());
    EXPECT_TRUE(panel->activeInHierarchy());
    // The flag comes from "args" in the data. The door was switched on just before, so the false
    // is seen to arrive.
    press("/Set");
    EXPECT_FALSE(door->activeSelf());
}

}  // namespace
