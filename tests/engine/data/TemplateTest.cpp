#include <gtest/gtest.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/data/ProjectLoader.h"
#include "tests/engine/data/DataTestTypes.h"

using namespace eng;
using namespace datatest;

namespace {

class TemplateCopies : public testing::Test {
protected:
    void SetUp() override {
        dir.WriteBaseAssets();
        dir.Write("templates/coin.json", R"({"name": "Coin", "layer": 8, "components": [
            {"type": "DataTestMover", "Speed": 2, "Target": "./Sparkle", "Peer": "./Sparkle#DataTestMover",
             "Stats": "@Stats", "OnHit": [{"target": "./Sparkle#DataTestMover", "call": "Ping"},
                                          {"target": "#DataTestMover", "call": "Follow", "args": ["."]}]}],
            "children": [{"name": "Sparkle", "components": [{"type": "DataTestMover", "Peer": ".#DataTestMover"}]}]})");
        ProjectLoader::LoadAssets(dir.path(), assets);
        coin = assets.Find<Template>("Coin");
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
        EXPECT_EQ(m->Stats, assets.Find("Stats"));
        EXPECT_TRUE(m->awoken);
        EXPECT_EQ(m->awakePeer, sparkle);  // references were in place at creation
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
    EXPECT_EQ(pm->Peer, proto->Find("Sparkle")->GetComponent<DataTestMover>());
    EXPECT_FALSE(pm->awoken);
}

TEST_F(TemplateCopies, AnInactiveCopyIsNotCreatedUntilActivated) {
    Scene scene;
    GameObject* copy = coin->Instantiate(scene, nullptr, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), &scene.root());
    auto* m = copy->GetComponent<DataTestMover>();
    EXPECT_FALSE(m->awoken);
    copy->SetActive(true);
    EXPECT_TRUE(m->awoken);
}

TEST(Template, WithoutDataLogsAndReturnsNothing) {
    Template t;
    t.SetName("Empty");
    Scene scene;
    LogCapture log;
    EXPECT_EQ(t.Instantiate(scene), nullptr);
    EXPECT_TRUE(log.Has("ERROR: template Empty"));
    EXPECT_EQ(scene.root().childCount(), 0u);
}

}  // namespace
