/*
 * Failed engine assertions are checked in both kinds of build, and ENG_ASSERTS_ON picks which
 * tests exist. With assertions on, a broken rule must end the process with a one-line message;
 * with them off, the condition is not even evaluated and the engine must cope with the bad call
 * itself.
 */
#include "engine/core/Assert.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/ObjectId.h"
#include "engine/core/ObjectIds.h"
#include "engine/core/Scene.h"

namespace eng {
namespace {

#if ENG_ASSERTS_ON
TEST(EngineAssert, AFailurePrintsTheConditionWhyAndPlaceInOneLineAndAborts) {
    // EXPECT_DEATH runs the statement in a child process and matches this pattern against its
    // error output; the anchors at both ends rule out further lines.
    EXPECT_DEATH(ENG_ASSERT(1 + 1 == 3, "arithmetic"),
                 "^assertion failed: 1 \\+ 1 == 3 \\(arithmetic\\) at .*AssertTest.cpp:[0-9]+\n$");
    // Without a reason the parentheses are left out too.
    EXPECT_DEATH(ENG_ASSERT(false), "^assertion failed: false at .*AssertTest.cpp:[0-9]+\n$");
    int evaluated = 0;
    // A condition that holds is evaluated exactly once and lets the test go on.
    ENG_ASSERT(++evaluated == 1);
    EXPECT_EQ(evaluated, 1);
}

TEST(EngineAssert, ParentingUnderOwnDescendantAsserts) {
    Scene scene;
    GameObject* top = scene.CreateObject("Top");
    GameObject* grandchild = scene.CreateObject("Grandchild", scene.CreateObject("Child", top));
    EXPECT_DEATH(top->SetParent(grandchild), "an object parented under its own descendant");
}

TEST(EngineAssert, IdsAreReadAsTheirOwnKindAndReleasedOnce) {
    GameObject object("Object");
    const ObjectId id = object.id();
    EXPECT_DEATH(ObjectIds::ComponentOf(id), "an object's id read as a component's");
    EXPECT_DEATH(
        {
            ObjectIds::Release(id);
            ObjectIds::Release(id);
        },
        "an id released twice");
    EXPECT_EQ(ObjectIds::Object(id), &object);  // the deaths happened in their own processes
}
#else
// A condition must not do work the program needs, since in this build the increment never happens.
TEST(EngineAssert, CompiledOutTheConditionIsNotEvaluated) {
    int evaluated = 0;
    ENG_ASSERT(++evaluated == 5, "never checked");
    EXPECT_EQ(evaluated, 0);
}

TEST(EngineAssert, ParentingUnderOwnDescendantIsRefusedWithALogLine) {
    Scene scene;
    GameObject* top = scene.CreateObject("Top");
    GameObject* child = scene.CreateObject("Child", top);
    GameObject* grandchild = scene.CreateObject("Grandchild", child);
    LogCapture log;
    top->SetParent(grandchild);
    // The refused call leaves the tree as it was: Top stays under the root and the chain below it
    // is whole.
    EXPECT_EQ(top->parent(), &scene.root());
    EXPECT_EQ(grandchild->parent(), child);
    EXPECT_TRUE(log.Has("cannot be parented under its own descendant"));
    EXPECT_EQ(scene.Find("Top/Child/Grandchild"), grandchild);
}
#endif

}  // namespace
}  // namespace eng
