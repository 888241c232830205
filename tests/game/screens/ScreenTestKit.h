/*
 * Builds the scene that the screen tests run in and drives it frame by frame. The constructor
 * resets the engine's static time and input, wires the assets together, enables them and then adds
 * a canvas; Element hangs objects under it. Frames and Seconds tick the loop, and events raised
 * meanwhile land in trace, which Count and Names read back.
 */
#pragma once
// A scene with every event channel, each answered by a listener that writes "name@real-time" to a trace,
// a GameStats with its PersistentStats, and frames of 1/60 s of real time.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/core/GameStats.h"
#include "game/progress/PersistentStats.h"

namespace screenkit {

struct ScreenRig {
    static constexpr float kFrame = 1.0f / 60.0f;

    eng::AssetDatabase assets;  // outlives the scene: listeners unregister as it is torn down
    eng::Scene scene;
    // Declared after scene, since members are built in declaration order and the loop takes the
    // scene.
    eng::FrameLoop loop{scene};
    game::EventManager* events = nullptr;
    game::GameStats* stats = nullptr;
    game::PersistentStats* persistent = nullptr;
    eng::GameObject* canvas = nullptr;
    struct Raise {
        std::string name;
        double realTime;
    };
    std::vector<Raise> trace;

    ScreenRig() {
        eng::Time::Reset();
        eng::Time::SetTimeScale(1);
        eng::Input::Reset();
        eng::Screen::SetSize(1920, 1080);
        events = assets.Create<game::EventManager>("EventManager");
        for (const char* name : game::EventConstants::ALL_EVENT_NAMES) {
            auto* e = assets.Create<game::GameEvent>(name);
            events->gameEvents.push_back(e);
            eng::GameObject* o = scene.CreateObject(std::string("Listen ") + name);
            // Kept inactive until Event and Response are set, so the listener does not become
            // active without its channel.
            o->SetActive(false);
            auto* l = o->AddComponent<game::GameEventListener>();
            l->Event = e;
            // Unscaled time keeps the stamps moving while a test holds the time scale at 0.
            l->Response.Add([this, name] { trace.push_back({name, eng::Time::unscaledTime()}); });
            o->SetActive(true);
        }
        persistent = assets.Create<game::PersistentStats>("PersistentStats");
        stats = assets.Create<game::GameStats>("GameStats");
        stats->persistentStats = persistent;
        stats->eventManager = events;
        // Comes after the links above, so anything that runs on enabling finds them in place.
        assets.EnableAll();
        canvas = scene.CreateObject("UI");
        canvas->AddComponent<eng::Canvas>();
    }
    // Time is static, so a scale of 0 left by one test would carry over into the next.
    ~ScreenRig() {
        eng::Time::Reset();
        eng::Time::SetTimeScale(1);
    }

    // A centred element under `parent` (the canvas when null).
    eng::GameObject* Element(const char* name, eng::GameObject* parent = nullptr, bool active = true) {
        eng::GameObject* o = scene.CreateObject(name, parent ? parent : canvas);
        o->SetActive(active);
        o->AddComponent<eng::RectTransform>();
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Tick(kFrame);
    }
    // Rounds to the nearest frame, since the float quotient for 0.2 s may fall just under 12 and
    // truncating would lose a frame.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
    int Count(const char* name) const {
        int n = 0;
        for (const Raise& r : trace) n += r.name == name;
        return n;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Raise& r : trace) out.push_back(r.name);
        return out;
    }
};

}  // namespace screenkit
