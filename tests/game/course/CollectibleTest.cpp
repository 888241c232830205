#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/core/GameStats.h"
#include "game/course/BarrierPickup.h"
#include "game/course/BlightPickup.h"
#include "game/course/Coin.h"
#include "game/course/MagnetizerPickup.h"
#include "game/player/PlayerMovement.h"
#include "game/progress/PersistentStats.h"
#include "game/progress/PowerupData.h"
#include <cmath>

using namespace game;

namespace {

// A scene with the channels the pickups raise, each answered by a listener that writes to a trace.
struct PickupFixture : ::testing::Test {
    eng::AssetDatabase assets;  // outlives the scene: listeners unregister as it is torn down
    eng::Scene scene;
    eng::FrameLoop loop{scene};
    EventManager* events = nullptr;
    GameStats* stats = nullptr;
    std::vector<std::string> trace;

    void SetUp() override {
        eng::Time::Reset();
        events = assets.Create<EventManager>("EventManager");
        for (const char* name :
             {EventConstants::PLAY_SFX_EVENT_NAME, EventConstants::COIN_COLLECT_EVENT_NAME,
              EventConstants::MAGNETISM_START_EVENT_NAME, EventConstants::BARRIER_START_EVENT_NAME,
              EventConstants::BLIGHT_START_EVENT_NAME, EventConstants::DEATH_START_EVENT_NAME}) {
            GameEvent* e = assets.Create<GameEvent>(name);
            events->gameEvents.push_back(e);
            eng::GameObject* o = scene.CreateObject(std::string("Listen ") + name);
            o->SetActive(false);
            auto* l = o->AddComponent<GameEventListener>();
            l->Event = e;
            l->Response.Add(
                [this, name, e] { trace.push_back(std::string(name) + ":" + std::to_string(e->caller)); });
            o->SetActive(true);
        }
        auto* persistent = assets.Create<PersistentStats>("PersistentStats");
        stats = assets.Create<GameStats>("GameStats");
        stats->persistentStats = persistent;
        stats->eventManager = events;
        assets.EnableAll();
    }
    void TearDown() override { eng::Time::Reset(); }

    template <class T>
    T* Piece(const char* name, int layer = 8) {
        eng::GameObject* o = scene.CreateObject(name);
        o->SetActive(false);
        o->SetLayer(layer);
        T* p = o->AddComponent<T>();
        p->GameEventManager = events;
        p->Stats = stats;
        return p;
    }
    static eng::Contact2D Touch(int layer) {
        eng::Contact2D c;
        c.otherLayer = layer;
        return c;
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) loop.Tick(1.0f / 60);
    }
};

}  // namespace

TEST_F(PickupFixture, CoinCountsThenSoundsThenAnnouncesAndSwitchesOffHalfASecondLater) {
    Coin* coin = Piece<Coin>("Coin");
    coin->gameObject()->SetActive(true);
    trace.clear();

    coin->OnTriggerEnter2D(Touch(10));  // the floor, not the character
    EXPECT_EQ(stats->GetCoins(), 0);
    EXPECT_TRUE(trace.empty());

    coin->OnTriggerEnter2D(Touch(11));
    EXPECT_EQ(stats->GetCoins(), 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"OnPlaySFXEvent:8", "CoinCollectEvent:0"}));
    Seconds(0.45f);
    EXPECT_TRUE(coin->gameObject()->activeSelf());
    Seconds(0.1f);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
}

TEST_F(PickupFixture, CollectedCoinOfAFormatComesBackWholeAtItsPlace) {
    eng::GameObject* format = scene.CreateObject("Format");
    format->SetActive(false);
    eng::GameObject* c = format->AddChild(std::make_unique<eng::GameObject>("Coin"));
    c->transform().SetLocalPosition({1.5f, -0.5f, 0});
    Coin* coin = c->AddComponent<Coin>();
    coin->Stats = stats;
    coin->GameEventManager = events;
    format->SetActive(true);
    coin->OnTriggerEnter2D(Touch(11));
    c->transform().SetLocalPosition({9, 9, 0});
    Seconds(0.6f);
    ASSERT_FALSE(c->activeSelf());
    c->SetActive(true);  // the pool re-activates a format's children when it is placed again
    EXPECT_EQ(c->transform().localPosition(), (eng::Vec3{1.5f, -0.5f, 0}));
    EXPECT_EQ(c->transform().localScale(), (eng::Vec3{1, 1, 1}));
}

TEST_F(PickupFixture, CoinPlacedAgainBeforeItsSwitchOffStaysWhole) {
    Coin* coin = Piece<Coin>("Coin");
    coin->gameObject()->SetActive(true);
    coin->OnTriggerEnter2D(Touch(11));
    Seconds(0.2f);
    coin->gameObject()->SetActive(false);  // the pool hands this copy out again at once
    coin->gameObject()->SetActive(true);
    Seconds(0.6f);
    EXPECT_TRUE(coin->gameObject()->activeSelf());  // the old switch-off did not reach the new placement
    EXPECT_EQ(coin->transform().localScale(), (eng::Vec3{1, 1, 1}));  // nor did the old shrink
}

TEST_F(PickupFixture, MagnetisedCoinFirstStepAndArcPull) {
    eng::GameObject* player = scene.CreateObject("Player");
    player->transform().SetPosition({0, 10, 0});
    Coin* coin = Piece<Coin>("Coin");
    coin->transform().SetPosition({10, 0, 0});
    coin->gameObject()->SetActive(true);
    // No PlayerMovement in this scene: point the pull at the player by hand through the slerp itself.
    eng::Vec3 p = Coin::Slerp({10, 0, 0}, {0, 10, 0}, 10.25f / 60.0f);
    EXPECT_NEAR(p.Magnitude(), 10.0f, 1e-4f);  // length kept between equal lengths
    EXPECT_NEAR(std::atan2(p.y, p.x), 10.25f / 60.0f * 1.5707963f, 1e-4f);  // 17% of the quarter turn
    EXPECT_EQ(Coin::Slerp({1, 0, 0}, {0, 3, 0}, 1.0f), (eng::Vec3{0, 3, 0}));

    // One frame of 1/60 s with the character in the scene: the rate grows to 10.25 and the coin covers
    // that rate over 60 of the arc.
    eng::GameObject* runner = scene.CreateObject("Runner");
    runner->SetActive(false);
    runner->AddComponent<PlayerMovement>();
    runner->transform().SetPosition({0, 10, 0});
    coin->gameObject()->SetActive(false);
    runner->SetActive(true);
    coin->gameObject()->SetActive(true);  // the coin finds the character when enabled
    coin->transform().SetPosition({10, 0, 0});
    coin->SetMagnet(true);
    {
        eng::LogCapture quiet;  // the bare character complains about its missing parts
        loop.Tick(1.0f / 60);
    }
    EXPECT_FLOAT_EQ(coin->GetMagnetismSpeed(), 10.25f);
    eng::Vec3 q = coin->transform().position();
    EXPECT_NEAR(std::atan2(q.y, q.x), 10.25f / 60.0f * 1.5707963f, 1e-3f);

    coin->Deactivate();
    EXPECT_FALSE(coin->GetMagnet());
    EXPECT_FLOAT_EQ(coin->GetMagnetismSpeed(), 10.0f);
}

TEST_F(PickupFixture, PickupAdmission) {
    auto* data = assets.Create<PowerupData>("Data");
    auto* barrier = Piece<BarrierPickup>("Barrier", 0);
    barrier->powerupData = data;
    auto* blight = Piece<BlightPickup>("Blight", 0);
    blight->powerupData = data;
    auto* magnet = Piece<MagnetizerPickup>("Magnet", 0);
    magnet->powerupData = data;

    EXPECT_FALSE(barrier->CanSpawn());
    EXPECT_TRUE(blight->CanSpawn());  // the blight is never bought
    data->Unlocked = true;
    EXPECT_TRUE(barrier->CanSpawn());
    stats->SetInvincibility(true);
    EXPECT_FALSE(barrier->CanSpawn());

    data->Unlocked = false;
    magnet->gameObject()->SetActive(true);
    EXPECT_FALSE(magnet->gameObject()->activeSelf());  // not bought: switches itself off
}

TEST_F(PickupFixture, PickupsAnnounceTheirPowerUpAndSwitchOffAtOnce) {
    auto* data = assets.Create<PowerupData>("Data");
    data->Unlocked = true;
    auto* magnet = Piece<MagnetizerPickup>("Magnet", 0);
    magnet->powerupData = data;
    magnet->gameObject()->SetActive(true);
    trace.clear();
    magnet->OnTriggerEnter2D(Touch(11));
    EXPECT_EQ(trace, (std::vector<std::string>{"OnMagnetismStartEvent:0"}));
    EXPECT_FALSE(magnet->gameObject()->activeSelf());
    magnet->gameObject()->SetActive(true);
    EXPECT_EQ(magnet->transform().localScale(), (eng::Vec3{1, 1, 1}));  // a reused copy is whole again
}
