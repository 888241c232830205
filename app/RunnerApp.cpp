#include "app/RunnerApp.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iomanip>
#include <ostream>

#include "app/AppWindow.h"
#include "app/AtlasLocation.h"
#include "app/ContactSheet.h"
#include "engine/anim/ParticleService.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/MixerOutput.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/data/DataError.h"
#include "engine/data/ProjectLoader.h"
#include "engine/data/SceneLoadService.h"
#include "engine/input/InputService.h"
#include "engine/input/ProgrammaticInputSource.h"
#include "engine/input/ScriptInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/AllocCounter.h"
#include "engine/platform/DirectoryLock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Stopwatch.h"
#include "engine/render/ArtCheck.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

namespace app {

namespace {

// The fields every summary has; the game fills those it knows.
constexpr const char* kSummaryFields[] = {
    "distance", "coins", "bosses", "boss_encounters", "deaths", "score", "best_distance", "balance", "world"};

// A headless run whose game time stands still (time scale 0) still ends: after this many times the
// frames its seconds would take.
constexpr int64_t kStalledFrameFactor = 10;

// Who the program is: its data folder's names and the environment variable that may name the folder.
// Saves of earlier builds live under these names, so they stay.
eng::ProductNames Product() {
    return {"studio", "runner", "RUNNER_DATA_DIR"};
}

// The analytics collector's address and key may come from the environment instead of settings.json.
constexpr const char* kAnalyticsUrlVariable = "RUNNER_ANALYTICS_URL";
constexpr const char* kAnalyticsKeyVariable = "RUNNER_ANALYTICS_KEY";

std::optional<std::string> FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

// Diagnostic lines of the session, in the data folder.
constexpr const char* kLogName = "runner.log";

// The shortest windowed frame: 240 per second.
constexpr double kMinFrameSeconds = 1.0 / 240.0;

// A loading scene that has not asked for the game in a minute of frames never will.
constexpr int64_t kMaxLoadingFrames = 60 * 60;

// Frames of warm-up before allocations count as steady state.
constexpr int64_t kWarmupFrames = 60;

// Starts SDL's video. False, with the reason, where there is no display: SDL's stand-in drivers
// (offscreen, dummy) count as a display only when asked for by name.
bool StartVideo(std::string& why) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool named = asked && *asked;
#if defined(__linux__) && !defined(__ANDROID__)
    if (!named && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        why = SDL_GetError();
        return false;
    }
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!named && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        why = "only SDL's " + driver + " video driver is available";
        return false;
    }
    return true;
}

}  // namespace

RunnerApp::RunnerApp(Options options, std::ostream& out, std::ostream& err)
    : o_(std::move(options)), out_(out), err_(err) {}

RunnerApp::~RunnerApp() {
    // The renderer lets go of the window, the window closes, then the scene goes; all before SDL closes.
    window_.reset();
    scene_.reset();
    if (assets_) assets_->DisableAll();
    assets_.reset();
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    CloseLog();  // last, so it has every line, and before the folder's lock goes
}

void RunnerApp::OpenLog() {
    std::string error;
    if (!log_.Open(eng::JoinPath(eng::Platform::DataDir().string(), kLogName), error)) {
        err_ << "runner: " << error << "; the diagnostic lines are not kept\n";
        return;
    }
    eng::Log::SetSink(&log_);
    eng::Log::Info(std::string("runner ") + eng::Platform::VersionText() + ": a session begins" +
                   (o_.headless ? ", headless" : ", in a window"));
}

void RunnerApp::CloseLog() {
    if (log_.path().empty()) return;
    eng::Log::SetSink(nullptr);
    if (const std::string failure = log_.Close(); !failure.empty())
        err_ << "runner: " << log_.path() << ": " << failure << "; later diagnostic lines are lost\n";
}

std::filesystem::path RunnerApp::AssetsDir() const {
    return o_.assetsDir.empty() ? std::filesystem::path(RUNNER_SOURCE_DIR) / "assets"
                                : std::filesystem::path(o_.assetsDir);
}

game::GameContext RunnerApp::Context() {
    return game::GameContext{*scene_, *assets_, *input_, settings_, autopilotInput_};
}

int RunnerApp::Run() {
    if (o_.help) {
        out_ << HelpText();
        return kExitOk;
    }
    if (o_.version) {
        out_ << "runner " << eng::Platform::VersionText() << "\n";
        return kExitOk;
    }
    if (o_.checkData) return CheckData();
    if (!o_.contactSheetFile.empty()) return ContactSheet();

    if (int code = Prepare(); code != kExitOk) return code;
    if (int code = StartAudio(); code != kExitOk) return code;
    if (int code = LoadGame(); code != kExitOk) return code;
    if (loadingScene_) {
        if (int code = PlayLoading(); code != kExitOk) return code;
        if (!o_.headless && sdlInput_->quitRequested()) return Finish();  // closed while loading
    }
    // The game's first frame is the script's frame 0.
    if (pendingScript_) input_->AddSource(std::move(pendingScript_));
    if (int code = StartPlugins(); code != kExitOk) return code;
    int code = o_.headless ? PlayHeadless() : PlayWindowed();
    if (code != kExitOk) return code;
    return Finish();
}

int RunnerApp::CheckData() {
    std::vector<std::string> faults;
    try {
        faults = eng::ProjectLoader::CheckAll(AssetsDir());
        eng::AudioService::CheckBanks(AssetsDir());
    } catch (const std::exception& e) {
        faults.push_back(e.what());
    }
    if (faults.empty()) {
        const AtlasLocation atlases = FindAtlases(o_.atlasesDir, AssetsDir());
        if (atlases.bad) {
            err_ << atlases.note << "\n";
            return kExitUsage;
        }
        if (!atlases.dir.empty())
            faults = eng::CheckArtRegions(AssetsDir(), atlases.dir);
        else if (!atlases.note.empty())
            err_ << atlases.note << "; their regions are not checked\n";
    }
    for (const auto& f : faults) err_ << f << "\n";
    if (!faults.empty()) return kExitData;
    out_ << "runner: the data in " << AssetsDir().string() << " is good\n";
    return kExitOk;
}

int RunnerApp::ContactSheet() {
    const AtlasLocation atlases = FindAtlases(o_.atlasesDir, AssetsDir());
    if (atlases.bad) {
        err_ << atlases.note << "\n";
        return kExitUsage;
    }
    if (!atlases.note.empty()) err_ << atlases.note << "\n";
    return WriteContactSheet(AssetsDir(), atlases.dir, o_.contactSheetFile, out_, err_);
}

int RunnerApp::Prepare() {
    // Plain lines go to runner.log; the console has them only when asked for.
    eng::Log::SetQuiet(!o_.verbose);

    // A script is checked before anything else starts, so a typo costs nothing.
    std::unique_ptr<eng::ScriptInputSource> script;
    if (!o_.inputFile.empty()) {
        std::string error;
        script = eng::ScriptInputSource::Load(o_.inputFile, error);
        if (!script) {
            err_ << "runner: " << error << "\n";
            return kExitUsage;
        }
    }

    // A picture or a dump that cannot be written should not cost a whole run to find out.
    for (auto [flag, file] : {std::pair{"--screenshot", &o_.screenshotFile}, {"--ui-dump", &o_.uiDumpFile}}) {
        std::string why;
        if (!file->empty() && !eng::CheckWritableFile(*file, why)) {
            err_ << "runner: " << flag << ": " << why << "\n";
            return kExitEnvironment;
        }
    }

    std::string error;
    eng::Platform::SetProduct(Product());
    if (!eng::Platform::InitDataDir(o_.dataDir, error)) {
        err_ << "runner: " << error << "\n";
        return kExitEnvironment;
    }
    // Held until the program ends: a second instance on the same folder would write over our save.
    const std::string dataDir = eng::Platform::DataDir().string();
    const auto locked = dataLock_.Lock(dataDir, &error);
    if (locked == eng::DirectoryLock::Result::Busy) {
        err_ << "runner: the data folder " << dataDir << " is in use by another instance\n";
        return kExitEnvironment;
    }
    OpenLog();
    if (locked == eng::DirectoryLock::Result::Failed)
        eng::Log::Info("runner: " + error + "; going on without the lock");  // a file system without locks

    if (!o_.headless) {
        std::string why;
        if (!StartVideo(why)) {
            err_ << "runner: no display to open a window on (" << why
                 << "); use --headless to play without one\n";
            return kExitEnvironment;
        }
        sdlVideo_ = true;
    }

    // A headless screen has a fixed size, so scripts and pictures replay exactly.
    if (o_.headless) eng::Screen::SetSize(o_.width ? o_.width : 1920, o_.height ? o_.height : 1080);

    eng::Time::Reset();
    eng::Time::SetTimeScale(1);
    if (o_.seed) {
        seed_ = *o_.seed;
    } else if (o_.headless) {
        seed_ = Options::kDefaultHeadlessSeed;
    } else {
        auto now = std::chrono::system_clock::now().time_since_epoch().count();
        seed_ = static_cast<uint32_t>(now ^ (now >> 32));
    }
    eng::Random::Seed(seed_);
    eng::Log::Info("runner: seed " + std::to_string(seed_));

    settings_.seed = seed_;
    settings_.autoplay = o_.autoplay;
    settings_.autostart = o_.autostart;
    settings_.dataDir = eng::Platform::DataDir().string();
    settings_.grantCoins = o_.grantCoins;
    settings_.startWorld = o_.world;
    settings_.headless = o_.headless;
    // The question comes before the title, so a session that skips the title (--autostart) skips it too.
    settings_.playerAtHand = !o_.headless && !o_.autoplay && !o_.autostart && o_.inputFile.empty();
    settings_.consent = o_.consent == "accept"    ? game::GameSettings::Consent::Accept
                        : o_.consent == "decline" ? game::GameSettings::Consent::Decline
                                                  : game::GameSettings::Consent::Unset;
    settings_.analyticsUrl = FromEnvironment(kAnalyticsUrlVariable);
    settings_.analyticsKey = FromEnvironment(kAnalyticsKeyVariable);
    settings_.privacyUrl = "file://" + std::filesystem::absolute(AssetsDir() / "privacy.html").string();
    // Only a window has a player to read the page; a headless run logs the address.
    if (!o_.headless)
        settings_.openUrl = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
    settings_.buy = o_.buy;
    plugins_ = installer_(settings_);

    assets_ = std::make_unique<eng::AssetDatabase>();
    scene_ = std::make_unique<eng::Scene>();
    input_ = &scene_->Service<eng::InputService>();
    scene_->Service<eng::UiService>().SetSafeArea(
        static_cast<float>(o_.safeLeft), static_cast<float>(o_.safeBottom), static_cast<float>(o_.safeRight),
        static_cast<float>(o_.safeTop));
    // Effects move only where something shows them; their chance is their own either way, so a run
    // replays the same with or without them.
    scene_->Service<eng::ParticleService>().SetSimulating(!o_.headless || !o_.screenshotFile.empty());
    if (!o_.headless) {
        // The window's events always flow; its pointer and keys drive the game unless something else does.
        bool driven = script || o_.autoplay;
        auto sdl = std::make_unique<eng::SdlInputSource>(!driven);
        sdl->SetLifecycleCallback([this](bool background) { OnBackground(background); });
        sdlInput_ = sdl.get();
        input_->AddSource(std::move(sdl));
    }
    if (script) {
        // A scripted press finds its element where the interface last laid it out.
        auto& ui = scene_->Service<eng::UiService>();
        script->SetLocator([&ui](std::string_view target, eng::Vec2& centre, std::string& why) {
            const eng::UiService::Element* e = ui.Find(target);
            if (!e) {
                why = "no interface element of that name or path is shown at this frame";
                return false;
            }
            if (!eng::UiService::IsVisible(*e)) {
                why = "the element is not visible at this frame";
                return false;
            }
            if (!eng::UiService::CanPress(*e)) {
                why = "the element cannot be pressed at this frame";
                return false;
            }
            centre = e->rect->screenRect().Center();
            return true;
        });
        scriptInput_ = script.get();
        pendingScript_ = std::move(script);
    }
    if (o_.autoplay) autopilotInput_ = &eng::ProgrammaticInputSource::Install(*scene_);
    return kExitOk;
}

int RunnerApp::StartAudio() {
    // A window plays through the sound device; a headless run, or a machine without one, plays silently.
    std::unique_ptr<eng::AudioOutput> device;
    if (!o_.headless) {
        std::string why;
        device = eng::MixerOutput::Open(why);
        if (!device) eng::Log::Error("runner: no sound (" + why + "); playing silently");
    }
    auto& audio = scene_->Service<eng::AudioService>();
    try {
        audio.Configure(AssetsDir(), std::move(device));
    } catch (const eng::DataError& e) {
        err_ << e.what() << "\n";
        return kExitData;
    }
    if (!o_.soundLogFile.empty()) {
        std::string error;
        if (!audio.recorder().OpenLog(o_.soundLogFile, error)) {
            err_ << "runner: --sound-log: " << error << "\n";
            return kExitEnvironment;
        }
    }
    return kExitOk;
}

int RunnerApp::LoadGame() {
    window_ = std::make_unique<AppWindow>(*scene_, AssetsDir().string());
    std::string error;
    if (!o_.headless) {
        if (!window_->OpenWindow(o_.width, o_.height, error)) {
            err_ << "runner: " << error << "; use --headless to play without one\n";
            return kExitEnvironment;
        }
    } else if (!o_.screenshotFile.empty()) {
        if (!window_->OpenOffscreen(error)) {
            err_ << "runner: --screenshot: " << error << "\n";
            return kExitEnvironment;
        }
    }

    // Only what draws needs the art.
    if (!o_.headless || !o_.screenshotFile.empty()) {
        const AtlasLocation atlases = FindAtlases(o_.atlasesDir, AssetsDir());
        if (atlases.bad) {
            err_ << atlases.note << "\n";
            return kExitUsage;
        }
        if (!atlases.note.empty()) err_ << atlases.note << "\n";
        window_->SetArt(atlases.dir.string(), !o_.shapes);
    }

    auto dir = AssetsDir();
    try {
        eng::ProjectLoader::LoadAssets(dir, *assets_);
        assets_->EnableAll();
        game::GameContext ctx = Context();
        for (auto& p : plugins_)
            if (p.sceneCreated) p.sceneCreated(ctx);
        if (std::error_code ec; std::filesystem::is_regular_file(dir / kLoadingScene, ec)) {
            // Checked whole first, so broken data stops here and not behind a loading bar.
            eng::ProjectLoader::CheckScene(dir / kGameScene, *assets_);
            eng::ProjectLoader::LoadScene(dir / kLoadingScene, *scene_, *assets_);
            scene_->Service<eng::SceneLoadService>().SetBuildSceneCount(2);
            loadingScene_ = true;
        } else {
            eng::ProjectLoader::LoadScene(dir / kGameScene, *scene_, *assets_);
        }
        if (!o_.headless || !o_.screenshotFile.empty()) {
            std::vector<std::string> later;
            for (auto& p : plugins_)
                if (p.laterArt) p.laterArt(ctx, settings_.startWorld.value_or(0), later);
            for (const std::string& atlas : later) window_->ReleaseArt(atlas);
            window_->PrepareArt(*assets_);
        }
    } catch (const eng::DataError& e) {
        err_ << e.what() << "\n";
        return kExitData;
    } catch (const std::exception& e) {
        err_ << "runner: cannot load the game from " << dir.string() << ": " << e.what() << "\n";
        return kExitData;
    }
    return kExitOk;
}

int RunnerApp::StartPlugins() {
    game::GameContext ctx = Context();
    auto& plugins = plugins_;
    for (auto& p : plugins) {
        std::string error;
        if (p.checkScene && !p.checkScene(ctx, error)) {
            err_ << AssetsDir().string() << ": " << error << "\n";
            return kExitData;
        }
    }
    for (auto& p : plugins)
        if (p.sceneLoaded) p.sceneLoaded(ctx);

    // Each of these asks the game for something; say so when no part of the game answers.
    auto ask = [&](bool wanted, const char* flag, auto member, const char* missing) {
        if (!wanted) return;
        bool done = false;
        for (auto& p : plugins)
            if (p.*member && (p.*member)(ctx)) done = true;
        if (!done) err_ << "runner: " << flag << ": " << missing << "\n";
    };
    ask(o_.autoplay, "--autoplay", &game::GamePlugin::autoplay,
        "no autopilot in this build; the run has no input");
    ask(o_.autostart, "--autostart", &game::GamePlugin::autostart, "nothing in this build starts a run");

    if (settings_.grantCoins) {
        bool done = false, refused = false;
        for (auto& p : plugins) {
            if (!p.grantCoins) continue;
            std::string error;
            if (p.grantCoins(ctx, *settings_.grantCoins, error)) {
                done = true;
            } else if (!error.empty()) {
                err_ << "runner: --grant-coins: " << error << "\n";
                refused = true;
            }
        }
        if (!done && !refused)  // a refusal already said why, in one line
            err_ << "runner: --grant-coins: no coins were added (nothing in this build keeps a balance)\n";
    }

    if (settings_.startWorld) {
        bool done = false;
        for (auto& p : plugins) {
            std::string error;
            if (!p.startWorld) continue;
            if (!p.startWorld(ctx, *settings_.startWorld, error)) {
                err_ << "runner: --world: " << error << "\n";
                return kExitUsage;
            }
            done = true;
        }
        if (!done) {
            err_ << "runner: --world: nothing in this build has worlds\n";
            return kExitUsage;
        }
    }

    for (const std::string& item : settings_.buy) {
        bool done = false;
        std::string error = "nothing in this build has a shop";
        for (auto& p : plugins)
            if (p.buy && p.buy(ctx, item, error)) {
                done = true;
                break;
            }
        if (!done) {
            err_ << "runner: --buy " << item << ": " << error << "\n";
            return kExitUsage;
        }
    }
    return kExitOk;
}

int RunnerApp::PlayLoading() {
    const std::filesystem::path buildScenes[] = {AssetsDir() / kLoadingScene, AssetsDir() / kGameScene};
    auto& loader = scene_->Service<eng::SceneLoadService>();
    std::unique_ptr<eng::AsyncSceneLoad> load;
    eng::FrameLoop loop(*scene_);
    eng::Stopwatch frameClock;
    for (int64_t frame = 0;; ++frame) {
        if (!o_.headless && sdlInput_->quitRequested()) return kExitOk;
        // A headless run waits in game time, frame by frame, as a window does in real time.
        loop.Tick(o_.headless ? kHeadlessDelta : frameClock.Lap());
        if (!o_.headless) {
            window_->Present();
            double spent = frameClock.ElapsedSeconds();
            if (spent < kMinFrameSeconds)
                SDL_Delay(static_cast<Uint32>((kMinFrameSeconds - spent) * 1000.0) + 1);
        }
        if (int index = 0; !load && loader.TakeRequest(index))
            load = std::make_unique<eng::AsyncSceneLoad>(buildScenes[index], *scene_, *assets_);
        if (!load) {
            if (frame > kMaxLoadingFrames) {
                err_ << "runner: " << buildScenes[0].string() << " never asked for the game scene\n";
                return kExitData;
            }
            continue;
        }
        // The game starts its clocks and its chance afresh, as if it had been loaded first.
        if (load->progress() >= 0.9f) {
            eng::Time::Reset();
            eng::Time::SetTimeScale(1);
            eng::Random::Seed(seed_);
        }
        load->Step();  // one part a frame; the last replaces the loading scene
        loader.SetProgress(load->progress());
        if (!load->done()) continue;
        if (!load->error().empty()) {
            err_ << load->error() << "\n";
            return kExitData;
        }
        if (window_) window_->ReleaseArt(kLoadingAtlas);
        return kExitOk;
    }
}

int RunnerApp::PlayHeadless() {
    const double seconds = o_.seconds.value_or(Options::kDefaultHeadlessSeconds);
    const auto expected = static_cast<int64_t>(std::ceil(seconds / kHeadlessDelta));
    const int64_t maxFrames = expected * kStalledFrameFactor + kWarmupFrames;
    eng::FrameLoop loop(*scene_);
    uint64_t allocStart = 0;
    // Game time sums its frames exactly, so a run of S seconds plays S x 60 frames; while time runs slower
    // (a death's slow motion) the last frame may pass the end by less than a frame, never stop short.
    // --frames alone ends by frames only; with --seconds too, whichever comes first.
    const int64_t lastFrame = o_.frames.value_or(maxFrames);
    const bool byTime = o_.seconds || !o_.frames;
    while (frames_ < lastFrame && (!byTime || !eng::Time::Reached(eng::Time::time(), seconds))) {
        if (frames_ == kWarmupFrames) allocStart = eng::AllocCounter::Count();
        frameStats_.BeginFrame();
        loop.Tick(kHeadlessDelta);
        frameStats_.EndFrame();
        ++frames_;
        if (ScriptFailed()) return kExitUsage;
    }
    if (frames_ > kWarmupFrames) {
        steadyAllocations_ = eng::AllocCounter::Count() - allocStart;
        steadyFrames_ = frames_ - kWarmupFrames;
    }
    if (!o_.frames && frames_ >= maxFrames)
        err_ << "runner: game time stood still; the run stopped after " << frames_ << " frames\n";
    return kExitOk;
}

int RunnerApp::PlayWindowed() {
    eng::FrameLoop loop(*scene_);
    eng::Stopwatch frameClock;
    while (!sdlInput_->quitRequested()) {
        const double delta = frameClock.Lap();
        frameStats_.BeginFrame();
        loop.Tick(delta);
        frameStats_.EndFrame();
        ++frames_;
        if (ScriptFailed()) return kExitUsage;
        if (o_.seconds && eng::Time::time() >= *o_.seconds) break;  // the screenshot wants this frame
        if (o_.frames && frames_ >= *o_.frames) break;
        window_->Present();
        // Vsync paces the frames; where there is none (a stand-in driver) do not spin flat out.
        double spent = frameClock.ElapsedSeconds();
        if (spent < kMinFrameSeconds) SDL_Delay(static_cast<Uint32>((kMinFrameSeconds - spent) * 1000.0) + 1);
    }
    return kExitOk;
}

bool RunnerApp::ScriptFailed() {
    if (!scriptInput_ || scriptInput_->failure().empty()) return false;
    err_ << "runner: " << scriptInput_->failure() << "\n";
    return true;
}

void RunnerApp::OnBackground(bool background) {
    scene_->ApplicationPause(background);
    game::GameContext ctx = Context();
    for (auto& p : plugins_)
        if (p.background) p.background(ctx, background);
}

int RunnerApp::Finish() {
    int code = kExitOk;
    if (!o_.screenshotFile.empty()) {
        // Headless runs draw only this last picture: drawing every frame would cost for nothing.
        // A window draws it again, since its back buffer is gone once presented.
        window_->SetDrawing(true);
        scene_->RunDraw();
        std::string error;
        if (!window_->SaveScreenshot(o_.screenshotFile, error)) {
            err_ << "runner: --screenshot: " << error << "\n";
            code = kExitEnvironment;
        }
    }

    if (!o_.uiDumpFile.empty()) {
        std::ofstream file(o_.uiDumpFile, std::ios::binary | std::ios::trunc);
        file << scene_->Service<eng::UiService>().Dump().dump(1) << "\n";
        file.close();
        if (!file) {
            err_ << "runner: --ui-dump: cannot write " << o_.uiDumpFile << "\n";
            code = kExitEnvironment;
        }
    }

    scene_->ApplicationQuit();
    game::GameContext ctx = Context();
    for (auto& p : plugins_)
        if (p.quit) p.quit(ctx);

    if (auto* audio = scene_->FindService<eng::AudioService>()) {
        std::string error;
        if (!audio->recorder().CloseLog(error)) {
            err_ << "runner: --sound-log: " << error << "\n";
            code = kExitEnvironment;
        }
    }
    BuildSummary();
    PrintSummary();
    if (code == kExitOk && !summary_["saved"].get<bool>()) code = kExitEnvironment;  // the reason is logged
    return code;
}

void RunnerApp::BuildSummary() {
    summary_ = nlohmann::json::object();
    summary_["frames"] = frames_;
    summary_["game_seconds"] = std::round(eng::Time::time() * 1000.0) / 1000.0;
    for (const char* f : kSummaryFields) summary_[f] = 0;
    summary_["saved"] = true;  // no save requested
    summary_["seed"] = seed_;
    // Every event posted to the middleware, the music's included; what the player switched off is never
    // posted.
    auto* audio = scene_ ? scene_->FindService<eng::AudioService>() : nullptr;
    summary_["sound_events"] = audio ? audio->postedCount() : 0;
    game::GameContext ctx = Context();
    for (auto& p : plugins_)
        if (p.summary) p.summary(ctx, summary_);
    if (summaryProvider_) summaryProvider_(summary_);
    if (o_.frameStats) {
        // Whole microseconds of each frame's work on this thread: by the wall clock (time blocked in
        // I/O counts) and, for the longest, by the thread's CPU clock.
        summary_["frame_p50_us"] = frameStats_.PercentileMicros(0.50);
        summary_["frame_p99_us"] = frameStats_.PercentileMicros(0.99);
        summary_["frame_max_us"] = frameStats_.maxMicros();
        summary_["frame_max_cpu_us"] = frameStats_.maxCpuMicros();
        summary_["frame_max_index"] = frameStats_.maxIndex();
    }
}

void RunnerApp::PrintSummary() {
    if (o_.json) {
        out_ << summary_.dump() << "\n";
        return;
    }
    out_ << "Run summary\n";
    for (auto it = summary_.begin(); it != summary_.end(); ++it) {
        out_ << "  " << std::left << std::setw(14) << it.key() << " ";
        if (it.value().is_string())
            out_ << it.value().get<std::string>();
        else
            out_ << it.value().dump();
        out_ << "\n";
    }
}

}  // namespace app
