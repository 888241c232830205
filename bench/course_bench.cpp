// Frames of a busy course: the shipped game scene with pieces placed ahead and removed behind,
// projectiles and their warning markers. A frame with the autopilot steering and one without (the
// character runs along the floor), Box2D's step alone on the same world, and the frame in which a death
// is banked and its save handed to the writer. Each reports time and heap allocations per frame. Like a
// headless run, they draw nothing, so particle effects only keep time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <box2d/b2_world.h>

#include "bench/AllocReport.h"
#include "bench/ShippedScene.h"
#include "engine/anim/ParticleService.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/data/ProjectLoader.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AllocCounter.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/core/GameStats.h"
#include "game/core/RunStatsPlugin.h"
#include "game/install/GameSettings.h"
#include "game/player/Autopilot.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenery/CameraHelper.h"
#include "game/spawning/SpawningManager.h"

namespace {

namespace fs = std::filesystem;

// The save of a course bench goes to a folder of its own.
struct SaveFolder {
    std::string path;
    SaveFolder() {
        std::string pattern = (fs::temp_directory_path() / "runner-course-bench-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (char* made = ::mkdtemp(buffer.data())) path = made;
        game::SaveDataManager::SetDirectory(path);
    }
    ~SaveFolder() {
        game::SaveDataManager::SetDirectory("");
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The shipped scene loaded as the program loads it (with the room the run statistics ask for), a run
// started and 20 seconds played, so the course is running and every pool has been used.
struct Course {
    SaveFolder save;
    eng::AssetDatabase assets;
    eng::Scene scene;
    game::GameStats* stats = nullptr;
    game::EventManager* events = nullptr;
    game::SaveDataManager* saver = nullptr;
    std::string error;
    bool loaded = true;

    Course(benchmark::State& state, bool autopilot) {
        // As a headless run without a picture: nothing draws.
        scene.Service<eng::ParticleService>().SetSimulating(false);
        if (!LoadShippedScene(state, assets, scene)) {
            loaded = false;  // skipped, with the reason
            return;
        }
        stats = assets.Find<game::GameStats>("GameStats");
        events = assets.Find<game::EventManager>("EventManager");
        saver = scene.FindObjectOfType<game::SaveDataManager>();
        if (!stats || !events || !saver || !scene.FindObjectOfType<game::SpawningManager>() ||
            (autopilot && !game::Autopilot::Attach(scene))) {
            error = "the game scene lacks the course, the character, the save or the run statistics";
            return;
        }
        game::GameSettings settings;
        game::GameContext ctx{scene, assets, scene.Service<eng::InputService>(), settings};
        game::RunStatsPlugin().sceneLoaded(ctx);
        events->RaiseGameEvent(game::EventConstants::START_CLICK_EVENT_NAME);
        for (int i = 0; i < 60 * 20; ++i) Frame(true);
    }
    ~Course() {
        eng::Time::Reset();
        game::CameraHelper::ClearCache();
    }

    eng::FrameLoop loop{scene};
    // One frame of the run; an invincible character never dies.
    void Frame(bool invincible) {
        stats->SetInvincibility(invincible);
        loop.Tick(1.0 / 60.0);
    }
};

void BM_CourseFrame(benchmark::State& state) {
    Course course(state, state.range(0) != 0);
    if (!course.loaded) return;
    if (!course.error.empty()) {
        state.SkipWithError(course.error.c_str());
        return;
    }
    AllocReport allocs(state);
    for (auto _ : state) course.Frame(true);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CourseFrame)
    ->ArgName("autopilot")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3600);

// Box2D's step alone, on the world of the course frame without the autopilot: the same bodies, moved by
// their own velocities. A course frame at 60 frames a second runs 50 / 60 steps of 1 / 50 s on average.
void BM_CourseStepAlone(benchmark::State& state) {
    Course course(state, false);
    if (!course.loaded) return;
    if (!course.error.empty()) {
        state.SkipWithError(course.error.c_str());
        return;
    }
    b2World& world = course.scene.Service<eng::PhysicsWorld>().world();
    AllocReport allocs(state);
    for (auto _ : state)
        world.Step(1.0f / 50.0f, eng::PhysicsWorld::kVelocityIterations,
                   eng::PhysicsWorld::kPositionIterations);
    state.counters["bodies"] = world.GetBodyCount();
    state.counters["contacts"] = world.GetContactCount();
}
BENCHMARK(BM_CourseStepAlone)->Unit(benchmark::kMicrosecond)->Iterations(3600);

// The frame without the autopilot weighed against Box2D's step inside it: the course scrolls as in play
// (the character runs, pieces are placed ahead and recycled behind), and each frame's Box2D steps are
// timed where they run, on the same world with the same bodies in the same state. The benchmark's time
// is the whole frame; the counters give the step's share per frame, the rest, and the frame's multiple
// of the step.
void BM_CourseFrameAgainstStep(benchmark::State& state) {
    Course course(state, false);
    if (!course.loaded) return;
    if (!course.error.empty()) {
        state.SkipWithError(course.error.c_str());
        return;
    }
    eng::PhysicsWorld& physics = course.scene.Service<eng::PhysicsWorld>();
    physics.MeasureStep(true);
    const double stepBefore = physics.stepSeconds();
    const int distanceBefore = course.stats->GetDistance();
    double frames = 0;
    int steps = 0;
    AllocReport allocs(state);
    for (auto _ : state) {
        course.stats->SetInvincibility(true);
        const auto start = std::chrono::steady_clock::now();
        steps += course.loop.Tick(1.0 / 60.0);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        frames += seconds;
    }
    const double step = physics.stepSeconds() - stepBefore;
    physics.MeasureStep(false);
    auto perFrame = [&](double seconds) {
        return benchmark::Counter(seconds * 1e6, benchmark::Counter::kAvgIterations);
    };
    state.counters["frame_us"] = perFrame(frames);
    state.counters["step_us"] = perFrame(step);
    state.counters["beyond_step_us"] = perFrame(frames - step);
    state.counters["frame/step"] = step > 0 ? frames / step : 0.0;
    state.counters["steps/frame"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
    state.counters["metres"] = course.stats->GetDistance() - distanceBefore;
    b2World& world = physics.world();
    state.counters["bodies"] = world.GetBodyCount();
    state.counters["contacts"] = world.GetContactCount();
}
BENCHMARK(BM_CourseFrameAgainstStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3600);

// The frame in which a death is banked: the run's totals, the high scores and the save's serialising,
// handed to the writer thread (which writes meanwhile). Each iteration kills the character, plays the
// death until that frame (only it is timed) and lets the autopilot start a new run.
void BM_DeathFrame(benchmark::State& state) {
    Course course(state, true);
    if (!course.loaded) return;
    if (!course.error.empty()) {
        state.SkipWithError(course.error.c_str());
        return;
    }
    uint64_t allocations = 0;
    for (auto _ : state) {
        course.stats->SetInvincibility(false);
        if (!course.stats->TryKill()) {
            state.SkipWithError("the character could not be killed");
            return;
        }
        const int writes = course.saver->WriteCount();
        double seconds = 0;
        for (int i = 0; i < 60 * 10 && course.saver->WriteCount() == writes; ++i) {
            const uint64_t before = eng::AllocCounter::Count();
            const auto start = std::chrono::steady_clock::now();
            course.loop.Tick(1.0 / 60.0);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (course.saver->WriteCount() != writes) allocations += eng::AllocCounter::Count() - before;
        }
        if (course.saver->WriteCount() == writes) {
            state.SkipWithError("the death was never saved");
            return;
        }
        state.SetIterationTime(seconds);
        course.saver->FinishWrites();  // each death's write is its own
        // The autopilot taps through the death's screen into a new run.
        for (int i = 0; i < 60 * 20 && course.stats->IsDead(); ++i) course.Frame(false);
        if (course.stats->IsDead()) {
            state.SkipWithError("no new run after the death");
            return;
        }
        for (int i = 0; i < 60 * 3; ++i) course.Frame(true);
    }
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DeathFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);

}  // namespace
