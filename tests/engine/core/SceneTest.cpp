/*
 * Component hooks, delayed calls, physics steps and destruction are checked through a scene driven
 * frame by frame by a FrameLoop. Recorder components write each hook they get into a list of
 * strings, and comparing the list gives both the order and the number of calls. Ticks are 1/60 s
 * and the clock is static, so the tests reset it at their start and end to keep one test's time
 * out of the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace eng;

namespace {

struct Recorder : Component {
    static inline std::vector<std::string>* sink =
        nullptr;  // for hooks that run while the component is added
    std::vector<std::string>* log = nullptr;
    std::string id = "r";
    void Add(const char* what) {
        // The component's own log wins over the shared sink; with neither set, the hook is not
        // recorded.
        if (auto* l = log ? log : sink) l->push_back(id + ":" + what);
    }
    void Awake() override { Add("awake"); }
    void OnEnable() override { Add("enable"); }
    void OnDisable() override { Add("disable"); }
    void Start() override { Add("start"); }
    void Update() override { Add("update"); }
};

}  // namespace

TEST(Scene, HooksInOrderAndActivationInHierarchy) {
    Time::Reset();
    std::vector<std::string> log;  // outlives the scene, whose teardown still runs hooks
    Scene scene;
    FrameLoop loop(scene);
    // Built outside the scene, so that the logs can be set before the first hook runs.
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
    // A parent gets both its hooks before its child gets the first.
    EXPECT_EQ(log, (std::vector<std::string>{"p:awake", "p:enable", "c:awake", "c:enable"}));
    log.clear();
    loop.Tick(1.0f / 60);
    // Both starts come before the first update, so an Update may rely on what the Start of another
    // component in the tree set up.
    EXPECT_EQ(log, (std::vector<std::string>{"p:start", "c:start", "p:update", "c:update"}));
    log.clear();
    parent->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"p:disable", "c:disable"}));
    log.clear();
    childObj->SetActive(false);  // inactive under an inactive parent: no hooks
    parent->SetActive(true);
    // The child was switched off by its own flag, so the parent's return does not enable it.
    EXPECT_EQ(log, (std::vector<std::string>{"p:enable"}));
    EXPECT_FALSE(childObj->activeInHierarchy());
    EXPECT_EQ(scene.Find("/Parent/Child"), childObj);
}

TEST(Scene, PhysicsStepsPerFrameFollowTimeScale) {
    Scene scene;
    FrameLoop loop(scene);
    for (float scale : {0.0f, 0.5f, 1.0f}) {
        // Reset for each scale, since a remainder of a step left by the last round would shift the
        // count.
        Time::Reset();
        Time::SetTimeScale(scale);
        int steps = 0;
        for (int i = 0; i < 60; ++i) steps += loop.Tick(1.0f / 60);
        // The 60 frames are one second: 50 steps at full speed, 25 at half and none at 0.
        EXPECT_EQ(steps, static_cast<int>(50 * scale)) << "scale " << scale;
    }
    Time::Reset();
}

namespace {

struct Poolish : Component {
    int base = 0, derived = 0;
    virtual void Deactivate() { ++base; }
};
struct PoolishCoin : Poolish {
    void Deactivate() override { ++derived; }
};
struct Plain : Component {};

}  // namespace

#include "engine/data/Reflect.h"

// PoolishCoin registers no operation of its own and gets "Deactivate" through its registered base.
// The registered pointer is to a virtual method, so calling it on a coin runs the override.
ENG_REFLECT {
    eng::Reflect<Poolish>("SceneTestPoolish").Op("Deactivate", &Poolish::Deactivate);
    eng::Reflect<PoolishCoin, Poolish>("SceneTestPoolishCoin");
    eng::Reflect<Plain>("SceneTestPlain");
}

TEST(Scene, InvokeRunsTheMostDerivedOperationAfterItsDelay) {
    Time::Reset();
    Scene scene;
    FrameLoop loop(scene);
    auto* coin = scene.CreateObject("Coin")->AddComponent<PoolishCoin>();
    coin->Invoke("Deactivate", 0.5f);
    // 29 frames are 0.483 s, short of the delay; two more reach 0.517 s. The frame that falls on
    // 0.5 s itself is not checked, as rounding could put it on either side.
    for (int i = 0; i < 29; ++i) loop.Tick(1.0f / 60);
    EXPECT_EQ(coin->derived, 0);
    for (int i = 0; i < 2; ++i) loop.Tick(1.0f / 60);
    EXPECT_EQ(coin->derived, 1);
    EXPECT_EQ(coin->base, 0);
    {
        LogCapture capture;
        // An unknown name is reported as one error and the program goes on.
        coin->Invoke("NoSuchOperation", 0);
        EXPECT_EQ(capture.ErrorCount(), 1);
    }
    Time::Reset();
}

TEST(Scene, StartRunsOnceBeforeFirstUpdateEvenWhenEnabledLater) {
    Time::Reset();
    std::vector<std::string> log;
    Scene scene;
    FrameLoop loop(scene);
    // The object is already in the scene, so hooks run inside AddComponent, before r->log can be
    // set.
    Recorder::sink = &log;
    auto* r = scene.CreateObject("R")->AddComponent<Recorder>();
    // The sink is static while the list it points to is local, so it must not stay set after the
    // test.
    Recorder::sink = nullptr;
    r->log = &log;
    // Disabled before the first tick, so Start has not run yet; the tick below must not run it
    // either.
    r->SetEnabled(false);
    loop.Tick(1.0f / 60);
    log.clear();
    r->SetEnabled(true);
    loop.Tick(1.0f / 60);
    r->SetEnabled(false);
    r->SetEnabled(true);
    loop.Tick(1.0f / 60);
    // The second enable brings no second start: Start belongs to the component's life, not to each
    // enabling.
    EXPECT_EQ(log, (std::vector<std::string>{"r:enable", "r:start", "r:update", "r:disable", "r:enable",
                                             "r:update"}));
    Time::Reset();
}

// Moved to another scene before its first frame: it starts in the scene it went to, and the scene it
// left keeps nothing of it (destroyed there, it must not be touched here).
TEST(Scene, AComponentMovedBeforeItsFirstFrameStartsWhereItWent) {
    Time::Reset();
    std::vector<std::string> log;
    Scene first, second;
    FrameLoop firstLoop(first), secondLoop(second);
    GameObject* o = first.CreateObject("Mover");
    auto* r = o->AddComponent<Recorder>();
    r->log = &log;
    o->SetParent(&second.root());
    // Drops what the move itself recorded, leaving just what the two loops do.
    log.clear();
    firstLoop.Tick(1.0f / 60);
    EXPECT_TRUE(log.empty());
    secondLoop.Tick(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"r:start", "r:update"}));

    GameObject* gone = first.CreateObject("Gone");
    gone->AddComponent<Recorder>();
    gone->SetParent(&second.root());
    second.Destroy(gone);
    second.FlushDestroyed();
    firstLoop.Tick(1.0f / 60);  // touched the destroyed component before (found by the sanitizers)
    EXPECT_EQ(first.root().childCount(), 0u);
    Time::Reset();
}

TEST(Scene, DestroyTakesEffectAtEndOfFrameAndUnusedHooksAreDropped) {
    Time::Reset();
    Scene scene;
    FrameLoop loop(scene);
    GameObject* o = scene.CreateObject("Gone");
    o->AddComponent<Plain>();
    loop.Tick(1.0f / 60);
    // Plain overrides no hook, so after its first frame the scene has nothing to call on it.
    EXPECT_EQ(scene.updateCount(), 0u);  // no per-frame hook: not visited again
    scene.Destroy(o);
    EXPECT_EQ(scene.Find("/Gone"), o);
    // The tick ends by removing what was marked, and from then on the path finds nothing.
    loop.Tick(1.0f / 60);
    EXPECT_EQ(scene.Find("/Gone"), nullptr);
    Time::Reset();
}
