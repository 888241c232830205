#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace eng;

namespace {

struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    void Add(const char* what) { log->push_back(id + ":" + what); }
    void Awake() override { Add("awake"); }
    void OnEnable() override { Add("enable"); }
    void OnDisable() override { Add("disable"); }
    void Start() override { Add("start"); }
    void Update() override { Add("update"); }
};

}  // namespace

TEST(Scene, HooksInOrderAndActivationInHierarchy) {
    Time::Reset();
    Scene scene;
    FrameLoop loop(scene);
    std::vector<std::string> log;
    auto parentObj = std::make_unique<GameObject>("Parent");
    auto* p = parentObj->AddComponent<Recorder>();
    p->log = &log;
    p->id = "p";
    auto* childObj = parentObj->AddChild(std::make_unique<GameObject>("Child"));
    auto* c = childObj->AddComponent<Recorder>();
    c->log = &log;
    c->id = "c";
    EXPECT_TRUE(log.empty());  // nothing runs before the tree is in a scene
    GameObject* parent = scene.Add(std::move(parentObj));
    EXPECT_EQ(log, (std::vector<std::string>{"p:awake", "p:enable", "c:awake", "c:enable"}));
    log.clear();
    loop.Tick(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"p:start", "c:start", "p:update", "c:update"}));
    log.clear();
    parent->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"p:disable", "c:disable"}));
    log.clear();
    childObj->SetActive(false);  // inactive under an inactive parent: no hooks
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p:enable"}));
    EXPECT_FALSE(childObj->activeInHierarchy());
    EXPECT_EQ(scene.Find("/Parent/Child"), childObj);
}

TEST(Scene, PhysicsStepsPerFrameFollowTimeScale) {
    Scene scene;
    FrameLoop loop(scene);
    for (float scale : {0.0f, 0.5f, 1.0f}) {
        Time::Reset();
        Time::SetTimeScale(scale);
        int steps = 0;
        for (int i = 0; i < 60; ++i) steps += loop.Tick(1.0f / 60);
        EXPECT_EQ(steps, static_cast<int>(50 * scale)) << "scale " << scale;
    }
    Time::Reset();
}
