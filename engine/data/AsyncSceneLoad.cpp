/*
 * Runs a scene load as a small state machine, one stage or one root object per Step() call. The
 * stages go from Prepare through Build and Resolve to Activate; references are resolved only after
 * the last root exists, and the scene receives the roots only at the end. A DataError at a stage
 * ends the load in Done with its text kept, and further steps then just return true.
 */
#include "engine/data/AsyncSceneLoad.h"

#include <nlohmann/json.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/data/DataError.h"
#include "engine/data/ProjectLoader.h"
#include "engine/data/SceneBuild.h"

namespace eng {

// Steps: read the files, build one root object per step, resolve references, then go live.
// Building reports progress up to 0.9; going live takes it to 1 (a loading bar divides by 0.9).
struct AsyncSceneLoad::Impl {
    Impl(std::filesystem::path file, Scene& s, AssetDatabase& a) : scene(s), build(std::move(file), &s, a) {}
    Scene& scene;
    SceneBuild build;
    enum class Stage { Prepare, Build, Resolve, Activate, Done } stage = Stage::Prepare;
    size_t next = 0;
    float progress = 0;
    std::string error;
};

AsyncSceneLoad::AsyncSceneLoad(std::filesystem::path sceneFile, Scene& scene, AssetDatabase& assets)
    : impl_(std::make_unique<Impl>(std::move(sceneFile), scene, assets)) {}

AsyncSceneLoad::~AsyncSceneLoad() = default;

bool AsyncSceneLoad::Step() {
    Impl& s = *impl_;
    using Stage = Impl::Stage;
    try {
        switch (s.stage) {
            case Stage::Prepare:
                s.build.Prepare();
                // A scene without roots skips Build, which would otherwise ask for root 0 and
                // divide by a count of zero.
                s.stage = s.build.rootCount() ? Stage::Build : Stage::Resolve;
                s.progress = 0.1f;
                return false;
            case Stage::Build:
                s.build.BuildRoot(s.next++);
                // With four roots the bar moves through 0.275, 0.45, 0.625 and 0.8.
                s.progress =
                    0.1f + 0.7f * static_cast<float>(s.next) / static_cast<float>(s.build.rootCount());
                if (s.next == s.build.rootCount()) s.stage = Stage::Resolve;
                return false;
            case Stage::Resolve:
                s.build.Resolve();
                s.progress = 0.9f;
                s.stage = Stage::Activate;
                return false;
            case Stage::Activate: {
                // The state is final and the roots are moved into a local before going live, since
                // this object may be gone by the time Activate returns.
                s.stage = Stage::Done;
                s.progress = 1;
                Scene& scene = s.scene;
                auto roots = s.build.TakeRoots();
                // Going live may destroy whoever owns this load (the loading screen): touch nothing after.
                SceneBuild::Activate(std::move(roots), scene);
                return true;
            }
            case Stage::Done:
                return true;
        }
    } catch (const DataError& e) {
        s.error = e.what();
        s.stage = Stage::Done;
        // The roots built so far are taken out of the build and dropped instead of going live.
        // Progress stays where it stopped.
        s.build.TakeRoots();
    }
    return true;
}

float AsyncSceneLoad::progress() const {
    return impl_->progress;
}
bool AsyncSceneLoad::done() const {
    return impl_->stage == Impl::Stage::Done;
}
const std::string& AsyncSceneLoad::error() const {
    return impl_->error;
}

}  // namespace eng
