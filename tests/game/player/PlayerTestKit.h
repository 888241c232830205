#pragma once
// Shared fixtures of the character and camera tests: channels that record what was raised, and a
// character on a floor with its movement components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/player/PlayerHorizontalMovement.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerVerticaDownMovement.h"
#include "game/player/PlayerVerticalUpMovement.h"
#include "game/player/SOPlayerData.h"

namespace testkit {

// Channels by name, each answered by a listener that records the raise (and, for sounds, the sample).
struct EventProbe {
    eng::AssetDatabase assets;
    game::EventManager* manager = nullptr;
    game::SOPlayerData* playerData = nullptr;
    std::vector<std::string> raised;
    std::vector<game::PlayerSampleType> samples;  // the published sample at each "OnPlaySFXEvent"
    std::vector<int> layers;                      // the channel's layer at each "OnPlaySFXEvent"

    EventProbe() {
        manager = assets.Create<game::EventManager>("EventManager");
        playerData = assets.Create<game::SOPlayerData>("PlayerData");
        playerData->OnEnable();
    }

    void Listen(eng::Scene& scene, std::initializer_list<const char*> names) {
        auto probe = std::make_unique<eng::GameObject>("Probe");
        for (const char* n : names) {
            auto* channel = assets.Create<game::GameEvent>(n);
            manager->gameEvents.push_back(channel);
            auto* l = probe->AddComponent<game::GameEventListener>();
            l->Event = channel;
            std::string name = n;
            l->Response.Add([this, name, channel] {
                raised.push_back(name);
                if (name == "OnPlaySFXEvent") {
                    samples.push_back(playerData->currentPlayerSample);
                    layers.push_back(channel->caller);
                }
            });
        }
        manager->PopulateGameEventMap();
        scene.Add(std::move(probe));
    }

    int Count(std::string_view name) const {
        int n = 0;
        for (const auto& r : raised)
            if (r == name) ++n;
        return n;
    }
    void Clear() {
        raised.clear();
        samples.clear();
        layers.clear();
    }
};

inline void Frames(eng::FrameLoop& loop, int n) {
    for (int i = 0; i < n; ++i) loop.Tick(1.0f / 60.0f);
}

// Runs frames until `seconds` of game time have passed since now.
inline void RunFor(eng::FrameLoop& loop, float seconds) {
    double end = eng::Time::time() + seconds - 1e-4f;
    while (eng::Time::time() < end) loop.Tick(1.0f / 60.0f);
}

// A 1 x 1 character resting on a wide floor whose top is at y = 0.
struct PlayerRig {
    EventProbe events;  // its assets outlive the scene, whose teardown still unregisters listeners
    eng::Scene scene;
    eng::FrameLoop loop{scene};
    eng::GameObject* player = nullptr;
    eng::RigidBody2D* body = nullptr;
    game::PlayerMovement* movement = nullptr;
    game::PlayerVerticalUpMovement* up = nullptr;
    game::PlayerVerticaDownMovement* down = nullptr;
    game::PlayerHorizontalMovement* forward = nullptr;

    explicit PlayerRig(float gravity = -9.81f) {
        eng::Time::Reset();
        eng::Input::Reset();
        eng::Physics2D::SetGravity(scene, {0, gravity});
        events.Listen(scene, {"OnPlaySFXEvent", "OnPlayerPositionBroadcasted", "DeathEvent"});

        auto floor = std::make_unique<eng::GameObject>("Floor");
        floor->SetLayer(10);
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<eng::BoxCollider2D>()->size = {2000, 1};
        scene.Add(std::move(floor));

        auto p = std::make_unique<eng::GameObject>("Player");
        p->SetLayer(11);
        p->transform().SetPosition({0, 0.5f, 0});
        // Frictionless, as shipped: the forward speed is the curve's alone.
        auto* slick = events.assets.Create<eng::PhysicsMaterial2D>("Slick");
        slick->friction = 0;
        body = p->AddComponent<eng::RigidBody2D>();
        body->sharedMaterial = slick;
        auto* box = p->AddComponent<eng::BoxCollider2D>();
        box->size = {1, 1};
        box->sharedMaterial = slick;
        movement = p->AddComponent<game::PlayerMovement>();
        up = p->AddComponent<game::PlayerVerticalUpMovement>();
        down = p->AddComponent<game::PlayerVerticaDownMovement>();
        forward = p->AddComponent<game::PlayerHorizontalMovement>();
        movement->GameEventManager = events.manager;
        movement->PlayerData = events.playerData;
        movement->GroundLayer = eng::LayerMask::Of(10);
        movement->rayCastExtend = 0.1f;
        movement->TimeToCompleteDeath = 1.5f;
        // No curve mode: a constant forward speed.
        forward->MaxVelocity = 6;
        up->InitialForce = 30;
        up->ForceMultiplier = 50;
        up->A = 1;
        up->B = 1;
        down->LinearFast = true;
        down->MaximumForce = 20;
        down->DropMultiplier = 1;
        down->ForceMultiplier = 50;
        down->MaxDownVelocity = -12;
        player = scene.Add(std::move(p));
    }

    void Touch(float x, eng::TouchPhase phase = eng::TouchPhase::Stationary) {
        auto& s = eng::Input::Mutable();
        s.touchCount = 1;
        s.touches[0] = {0, {x, 100}, phase};
    }
    void Release() { eng::Input::Mutable().touchCount = 0; }
};

}  // namespace testkit
