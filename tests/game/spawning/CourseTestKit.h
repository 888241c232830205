#pragma once
// Shared fixtures of the course tests: a scene with a main camera whose view is 20 units wide, channels
// that record what was raised, run statistics, and templates written as data and loaded like the game's.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/data/ProjectLoader.h"
#include "engine/render/Camera.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/core/GameStats.h"
#include "game/scenery/CameraHelper.h"
#include "tests/support/ScratchDir.h"

namespace coursekit {

struct CourseRig {
    eng::AssetDatabase assets;
    eng::Scene scene;
    eng::FrameLoop loop{scene};
    eng::Camera* camera = nullptr;
    game::EventManager* events = nullptr;
    game::GameStats* stats = nullptr;
    std::vector<std::string> raised;
    std::vector<int> raisedLayers;
    testsupport::ScratchDir dir;
    int loads = 0;

    CourseRig() {
        eng::Time::Reset();
        eng::Random::Seed(7);
        eng::Screen::SetSize(1920, 1080);
        game::CameraHelper::ClearCache();
        events = assets.Create<game::EventManager>("EventManager");
        stats = assets.Create<game::GameStats>("GameStats");
        Listen({"OnDeathStartEvent", "OnBarrierEndEvent", "OnPlaySFXEvent", "OnProjectileSpawnEvent"});
        // Half height 5.625 on a 16:9 screen: half width 10, a view 20 units wide around the camera.
        auto cam = std::make_unique<eng::GameObject>("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<eng::Camera>();
        camera->orthographicSize = 5.625f;
        scene.Add(std::move(cam));
    }
    ~CourseRig() { game::CameraHelper::ClearCache(); }

    void Listen(std::initializer_list<const char*> names) {
        auto probe = std::make_unique<eng::GameObject>("Probe");
        for (const char* n : names) {
            auto* channel = assets.Create<game::GameEvent>(n);
            events->gameEvents.push_back(channel);
            auto* l = probe->AddComponent<game::GameEventListener>();
            l->Event = channel;
            std::string name = n;
            l->Response.Add([this, name, channel] {
                raised.push_back(name);
                raisedLayers.push_back(channel->caller);
            });
        }
        events->PopulateGameEventMap();
        scene.Add(std::move(probe));
    }
    int Count(std::string_view name) const {
        int n = 0;
        for (const auto& r : raised) n += r == name;
        return n;
    }

    // Writes each (file name, JSON text) under templates/ and loads them as the game loads its own.
    void LoadTemplates(const std::vector<std::pair<std::string, std::string>>& files) {
        const std::string root = "load" + std::to_string(loads++) + "/";
        std::filesystem::create_directories(dir.path() / root / "assets");
        std::filesystem::create_directories(dir.path() / root / "templates");
        for (const auto& [name, text] : files) dir.Write(root + "templates/" + name, text);
        eng::ProjectLoader::LoadAssets(dir.path() / root, assets);
    }
    eng::Template* Tmpl(std::string_view name) const { return assets.Find<eng::Template>(name); }

    void MoveCamera(float x) { camera->transform().SetPosition({x, 0, 0}); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Tick(1.0f / 60.0f);
    }
};

}  // namespace coursekit
