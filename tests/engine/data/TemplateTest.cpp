/*
 * Builds templates from JSON files and checks the object trees that Instantiate makes from them.
 * The fixture loads a coin with a child whose components refer to one another, so the tests can
 * tell whether each copy's references stay inside that copy while assets remain shared. Other
 * tests cover copies made inactive, the allocations of a text label and a template that has no
 * data.
 */
#include <gtest/gtest.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/data/ProjectLoader.h"
#include "engine/platform/AllocCounter.h"
#include "engine/ui/Text.h"
#include "tests/engine/data/DataTestTypes.h"

using namespace eng;
using namespace datatest;

namespace {

// Each test gets its own data folder, asset database and freshly loaded Coin template; the scene
// is left to the test.
class TemplateCopies : public testing::Test {
protected:
    void SetUp() override {
        dir.WriteBaseAssets();
        // Relative references start from the root of the template, not from the object that holds
        // them. The Peer of Sparkle is ".#DataTestMover" and is expected to be the mover of the
        // coin, not its own.
        dir.Write("templates/coin.json", R"({"name": "Coin", "layer": 8, "components": [
            {"type": "DataTestMover", "Speed": 2, "Target": "./Sparkle", "Peer": "./Sparkle#DataTestMover",
             "Stats": "@Stats", "OnHit": [{"target": "./Sparkle#DataTestMover", "call": "Ping"},
                                          {"target": "#DataTestMover", "call": "Follow", "args": ["."]}]}],
            "children": [{"name": "Sparkle", "components": [{"type": "DataTestMover", "Peer": ".#DataTestMover"}]}]})");
        ProjectLoader::LoadAssets(dir.path(), assets);
        coin = assets.Find<Template>("Coin");
        // A fatal failure in SetUp keeps the test body from running, so the tests use the pointer
        // without checking it again.
        ASSERT_NE(coin, nullptr);
    }
    DataDir dir;
    AssetDatabase assets;
    Template* coin = nullptr;
};

TEST_F(TemplateCopies, EachCopyPointsIntoItself) {
    Scene scene;
    GameObject* holder = scene.CreateObject("Pool");
    GameObject* first = coin->Instantiate(scene, holder);
    GameObject* second = coin->Instantiate(scene, holder);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->parent(), holder);
    EXPECT_EQ(first->layer(), 8);
    for (GameObject* copy : {first, second}) {
        auto* m = copy->GetComponent<DataTestMover>();
        auto* sparkle = copy->Find("Sparkle")->GetComponent<DataTestMover>();
        EXPECT_EQ(m->Target, sparkle->gameObject());
        EXPECT_EQ(m->Peer, sparkle);
        EXPECT_EQ(sparkle->Peer, m);
        // An "@" reference names an asset, so both copies share the one object from the database
        // instead of getting their own.
        EXPECT_EQ(m->Stats, assets.Find("Stats"));
        EXPECT_TRUE(m->awoken);
        EXPECT_EQ(m->awakePeer, sparkle);  // references were in place at creation
        // Target already points at Sparkle, so it is cleared first; finding the copy there
        // afterwards proves that the Follow call ran with "." resolved to this copy.
        m->Target = nullptr;
        m->OnHit.Invoke();
        EXPECT_EQ(sparkle->calls, std::vector<std::string>{"Ping"});
        EXPECT_EQ(m->Target, copy);
    }
    EXPECT_NE(first->GetComponent<DataTestMover>()->Peer, second->GetComponent<DataTestMover>()->Peer);

    // The prototype stays out of the scene, inactive and untouched by its copies.
    GameObject* proto = coin->prototype();
    ASSERT_NE(proto, nullptr);
    EXPECT_EQ(proto->scene(), nullptr);
    EXPECT_FALSE(proto->activeSelf());
    auto* pm = proto->GetComponent<DataTestMover>();
    EXPECT_FLOAT_EQ(pm->Speed, 2);
    // The references of the prototype lead to its own child, just as those of a copy do.
    EXPECT_EQ(pm->Peer, proto->Find("Sparkle")->GetComponent<DataTestMover>());
    EXPECT_FALSE(pm->awoken);
}

TEST_F(TemplateCopies, AnInactiveCopyIsNotCreatedUntilActivated) {
    Scene scene;
    // The last argument asks for an inactive copy, and a null parent places it directly under the
    // scene root.
    GameObject* copy = coin->Instantiate(scene, nullptr, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), &scene.root());
    auto* m = copy->GetComponent<DataTestMover>();
    EXPECT_FALSE(m->awoken);
    // Activation is what runs the awake step here, so code that needs an awoken component must
    // activate such a copy first.
    copy->SetActive(true);
    EXPECT_TRUE(m->awoken);
}

// A hint's label is read from data at load and first shown mid-run: neither its first showing nor a new
// text up to the room a label keeps may allocate.
TEST(Template, ALabelFromDataKeepsItsRoomForText) {
    // Without the hook the counter could not show an allocation, so the test is skipped rather
    // than passed.
    if (!AllocCounter::Active()) GTEST_SKIP() << "no counting hook in this binary";
    DataDir dir;
    dir.WriteBaseAssets();
    dir.Write("templates/hint.json",
              R"({"name": "Hint", "components": [{"type": "Text", "text": "Hold the left half to rise"}]})");
    AssetDatabase assets;
    ProjectLoader::LoadAssets(dir.path(), assets);
    Template* hint = assets.Find<Template>("Hint");
    ASSERT_NE(hint, nullptr);
    Scene scene;
    // Made inactive so that copying is finished before counting starts and the first showing falls
    // inside the measured part.
    GameObject* copy = hint->Instantiate(scene, nullptr, false);
    ASSERT_NE(copy, nullptr);
    auto* label = copy->GetComponent<Text>();
    EXPECT_EQ(label->GetText(), "Hold the left half to rise");  // longer than a string holds in itself
    const uint64_t before = AllocCounter::ThreadCount();
    copy->SetActive(true);
    // A string_view and its substr allocate nothing themselves, so what is counted comes from the
    // label. Cutting at kReserved keeps the new text within the room the label promises.
    label->SetText(std::string_view("Hold the left half of the screen to rise, the right to dive")
                       .substr(0, Text::kReserved));
    EXPECT_EQ(AllocCounter::ThreadCount() - before, 0u);
}

TEST(Template, WithoutDataLogsAndReturnsNothing) {
    Template t;
    t.SetName("Empty");
    Scene scene;
    LogCapture log;
    EXPECT_EQ(t.Instantiate(scene), nullptr);
    EXPECT_TRUE(log.Has("ERROR: template Empty"));
    // A failed call must leave no half-built object behind in the scene.
    EXPECT_EQ(scene.root().childCount(), 0u);
}

}  // namespace
