/*
 * Runs RunnerApp whole, from options to exit code, and checks what it leaves behind: printed
 * output, error text, files in the data folder and the final game clock. The fixture starts with a
 * tiny scene in a scratch folder; tests of real play clear assetsDir to load the shipped game
 * instead. Plugins added through `extra` reach inside a run, to plant components or answer flags.
 * The clock in eng::Time is static, so it can be read after a run and has to be reset between
 * tests.
 */
#include "app/RunnerApp.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/ProgrammaticInputSource.h"
#include "engine/platform/AllocCounter.h"
#include "engine/platform/AtomicFileWriter.h"
#include "engine/platform/DirectoryLock.h"
#include "engine/platform/FileSystem.h"
#include "game/core/GameStats.h"
#include "tests/support/ScratchDir.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A throwaway assets folder with a small scene, and a data folder beside it.
class RunnerAppTest : public ::testing::Test {
protected:
    // The fault table also calls this between its cases, so it restores the scene, the folders and
    // the plugin list. It does not clear inputFile or the other options; a test that calls it
    // again keeps those as they were.
    void SetUp() override {
        root = scratch.path();
        fs::create_directories(root / "assets" / "scenes");
        WriteScene(R"({"objects": [{"name": "World", "children": [{"name": "Thing"}]}]})");
        options.headless = true;
        options.seconds = 2;
        options.assetsDir = (root / "assets").string();
        options.dataDir = (root / "data").string();
        extra.clear();
        gameOwn = true;
    }
    // The clock is shared by the whole process; without the reset, a test would start with the
    // time and scale its predecessor left.
    void TearDown() override { eng::Time::Reset(); }
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a run reads it. An existing scene is replaced.
    void WriteScene(const std::string& json) {
        std::ofstream(root / "assets" / "scenes" / "game.json") << json;
    }
    // The game's own plugins (unless a test leaves them out), then the test's.
    void Install(RunnerApp& app) {
        // Keeps a copy of the settings the app hands over, for tests to inspect. The lambda holds
        // `this`, so the app must not outlive the fixture.
        app.SetInstaller([this](const game::GameSettings& s) {
            installed = s;
            std::vector<game::GamePlugin> plugins =
                gameOwn ? game::Install(s) : std::vector<game::GamePlugin>{};
            // The test's plugins go last, after the game's own.
            plugins.insert(plugins.end(), extra.begin(), extra.end());
            return plugins;
        });
    }
    // Empties both streams first, so the checks see the output of the latest run alone. The data
    // folder stays, so saves carry over from one call to the next within a test.
    int Run() {
        out.str("");
        err.str("");
        RunnerApp app(options, out, err);
        Install(app);
        return app.Run();
    }
    // Cuts the newlines at the end, then takes what follows the last one left: "a\nb\n" gives "b",
    // and text with no newline is returned whole.
    std::string LastLine() const {
        std::string s = out.str();
        while (!s.empty() && s.back() == '\n') s.pop_back();
        return s.substr(s.rfind('\n') == std::string::npos ? 0 : s.rfind('\n') + 1);
    }

    testsupport::ScratchDir scratch;
    fs::path root;
    Options options;
    std::ostringstream out, err;
    std::vector<game::GamePlugin> extra;
    bool gameOwn = true;
    game::GameSettings installed;
};

TEST_F(RunnerAppTest, HeadlessRunPlaysItsSecondsAndPrintsTheJsonSummaryLast) {
    options.json = true;
    RunnerApp app(options, out, err);
    ASSERT_EQ(app.Run(), kExitOk) << err.str();
    // 2 seconds at 60 frames each.
    EXPECT_EQ(app.frames(), 120);
    auto summary = nlohmann::json::parse(LastLine());
    // These fields must be present even though the scene holds nothing but two plain objects.
    for (const char* field : {"frames", "game_seconds", "distance", "coins", "bosses", "deaths", "score",
                              "balance", "best_distance", "saved"})
        EXPECT_TRUE(summary.contains(field)) << field;
    EXPECT_EQ(summary["frames"], 120);
    EXPECT_NEAR(summary["game_seconds"].get<double>(), 2.0, 0.01);
    // No seed was given, so the summary reports the headless default.
    EXPECT_EQ(summary["seed"], Options::kDefaultHeadlessSeed);
    EXPECT_TRUE(fs::is_directory(root / "data"));
}

TEST_F(RunnerAppTest, HeadlessSecondsPlaySixtyFramesEach) {
    // The counts must be exact: 30, 60015 and 216000 frames. The long runs would show a rounding
    // error that builds up frame by frame, and 0.5 and 1000.25 cover fractions of a second.
    for (double seconds : {0.5, 1000.25, 3600.0}) {
        options.seconds = seconds;
        RunnerApp app(options, out, err);
        ASSERT_EQ(app.Run(), kExitOk) << err.str();
        EXPECT_EQ(app.frames(), static_cast<int64_t>(seconds * 60)) << seconds;
    }
}

TEST_F(RunnerAppTest, HeadlessFramesDoNotAllocate) {
    // Without the counting hook the total would be zero whatever the frames did, so the test is
    // skipped rather than passed.
    if (!eng::AllocCounter::Active()) GTEST_SKIP() << "no counting hook in this binary";
    options.seconds = 3;
    RunnerApp app(options, out, err);
    ASSERT_EQ(app.Run(), kExitOk) << err.str();
    // Zero allocations over zero frames would prove nothing.
    ASSERT_GT(app.steadyFrames(), 0);
    EXPECT_EQ(app.steadyFrameAllocations(), 0u) << "over " << app.steadyFrames() << " frames";
}

// Kills the character once, at a set game time, as a hazard would.
struct KillAt : eng::Component {
    double at = 0;
    // Doubles as the "still to do" mark: null means there is nothing to kill, or that it has been
    // done.
    game::GameStats* stats = nullptr;
    // Waits until game time reaches `at`, then clears the pointer so that later frames, including
    // those of the next run, do not kill again.
    void Update() override {
        if (!stats || eng::Time::time() < at) return;
        stats->TryKill();
        stats = nullptr;
    }
};

TEST_F(RunnerAppTest, ShippedGameFramesDoNotAllocate) {
    if (!eng::AllocCounter::Active()) GTEST_SKIP() << "no counting hook in this binary";
    options.assetsDir.clear();  // the shipped game
    options.seconds = 30;
    options.autoplay = true;
    options.autostart = true;
    // A death halfway: the frames counted hold it, the run's banking and save, and the autopilot's
    // restart as well as the course.
    game::GamePlugin killer{"killer"};
    // Runs once the scene is loaded, when the stats asset can be looked up. The component is
    // planted here, so making it happens outside the game's frames.
    killer.sceneLoaded = [](game::GameContext& run) {
        auto* kill = run.scene.CreateObject("Killer")->AddComponent<KillAt>();
        kill->at = 15;
        kill->stats = run.assets.FindFirst<game::GameStats>();
    };
    extra.push_back(killer);
    RunnerApp app(options, out, err);
    Install(app);
    ASSERT_EQ(app.Run(), kExitOk) << err.str();
    // Without a death the counted frames would lack the banking, save and restart this test is
    // meant to cover.
    ASSERT_GE(app.summary()["deaths"].get<int>(), 1);
    // The last run is a new one, shorter than the one that died and was banked as the best.
    EXPECT_GT(app.summary()["distance"].get<int>(), 0);
    EXPECT_LT(app.summary()["distance"].get<int>(), app.summary()["best_distance"].get<int>());
    ASSERT_GT(app.steadyFrames(), 0);
    EXPECT_EQ(app.steadyFrameAllocations(), 0u) << "over " << app.steadyFrames() << " frames";
}

TEST_F(RunnerAppTest, FrameStatsSummariseEveryFrame) {
    options.seconds = 1;
    options.json = true;
    options.frameStats = true;
    ASSERT_EQ(Run(), kExitOk) << err.str();
    auto summary = nlohmann::json::parse(LastLine());
    const auto p50 = summary["frame_p50_us"].get<int64_t>();
    const auto p99 = summary["frame_p99_us"].get<int64_t>();
    const auto max = summary["frame_max_us"].get<int64_t>();
    EXPECT_LE(p50, p99);
    EXPECT_LE(p99, max);
    // The slack of 50 microseconds allows for small differences between two separate clocks.
    EXPECT_LE(summary["frame_max_cpu_us"].get<int64_t>(), max + 50);  // CPU time never passes wall time
    // The index counts from 0, so for the 60 frames of this run it must lie from 0 to 59.
    const auto index = summary["frame_max_index"].get<int64_t>();
    EXPECT_GE(index, 0);
    EXPECT_LT(index, summary["frames"].get<int64_t>());
    // With the option off the fields are absent altogether, not zero.
    options.frameStats = false;
    ASSERT_EQ(Run(), kExitOk) << err.str();
    EXPECT_FALSE(nlohmann::json::parse(LastLine()).contains("frame_max_us"));
}

TEST_F(RunnerAppTest, ShippedTitleWaitsForAPressAndTheAutopilotTapsToStart) {
    options.assetsDir.clear();  // the shipped game
    options.seconds = 12;
    options.json = true;
    for (bool autoplay : {false, true}) {
        options.autoplay = autoplay;
        // Each pass has its own data folder, so the check that the title saved nothing cannot meet
        // a file from the other pass.
        options.dataDir = (root / (autoplay ? "autoplay" : "title")).string();
        eng::LogCapture quiet;
        ASSERT_EQ(Run(), kExitOk) << err.str();
        auto summary = nlohmann::json::parse(LastLine());
        if (!autoplay) {
            EXPECT_EQ(summary["distance"], 0);
            EXPECT_EQ(summary["deaths"], 0);
            EXPECT_FALSE(fs::exists(root / "title" / "save_data.bin")) << "nothing saved before a run";
        } else {
            // The autopilot has to get past the title by itself, as autostart is off; a distance
            // above 50 shows that a run began and went on.
            EXPECT_GT(summary["distance"].get<int>(), 50);
        }
    }
}

TEST_F(RunnerAppTest, FaultsEndWithTheirExitCodeAndOneLine) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int code;
        std::string message;
    };
    // The order matters: SetUp does not clear inputFile, so the cases that set a script must come
    // last, each with its own. The unwritable folder is made by putting a plain file where a
    // parent folder is needed, which fails whatever the user's permissions.
    const Case cases[] = {
        {"data error",
         [&] { WriteScene(R"({"objects": [{"name": "X", "components": [{"type": "NoSuchType"}]}]})"); },
         kExitData, "game.json: /objects/0/components/0"},
        {"missing scene", [&] { fs::remove(root / "assets" / "scenes" / "game.json"); }, kExitData,
         "game.json"},
        {"unwritable data dir",
         [&] {
             std::ofstream(root / "file") << "x";
             options.dataDir = (root / "file" / "save").string();
         },
         kExitEnvironment, "runner: cannot create the data directory"},
        {"bad script",
         [&] {
             std::ofstream(root / "in.txt") << "0 down 0 1 1\n2 up 5\n";
             options.inputFile = (root / "in.txt").string();
         },
         kExitUsage, "in.txt:2:6: finger 5 is not down"},
        {"missing script", [&] { options.inputFile = (root / "none.txt").string(); }, kExitUsage,
         "none.txt: cannot open the input script"},
        {"folder as script", [&] { options.inputFile = root.string(); }, kExitUsage,
         ": the input script is not a regular file"},
    };
    for (const Case& c : cases) {
        // GoogleTest calls SetUp once for the whole test, so each case asks for a fresh start
        // itself.
        SetUp();
        c.arrange();
        EXPECT_EQ(Run(), c.code) << c.name;
        std::string e = err.str();
        EXPECT_NE(e.find(c.message), std::string::npos) << c.name << ": " << e;
        // The first newline must also be the last character, which means exactly one line. The
        // check above has already ruled out empty text.
        EXPECT_EQ(e.find('\n'), e.size() - 1) << c.name << ": more than one line: " << e;
        EXPECT_EQ(out.str(), "") << c.name;
    }
}

// The interface element of a dump with this path, or null.
const nlohmann::json* DumpEntry(const nlohmann::json& dump, const std::string& path) {
    // Searches in order and returns the first match. The pointer leads into `dump`, so the dump
    // must outlive it.
    for (const auto& e : dump["elements"])
        if (e["path"] == path) return &e;
    return nullptr;
}

TEST_F(RunnerAppTest, AScriptPressesTheShippedPauseButtonByNameAndTheDumpShowsThePauseMenu) {
    options.assetsDir.clear();  // the shipped game
    // Clears the fixture's two seconds, leaving the frame count to end the run.
    options.seconds.reset();
    options.frames = 260;  // a minute of pause would never end a run by game time
    options.autostart = true;
    options.json = true;
    options.width = 2340;
    options.height = 1080;
    // A script line starts with its frame number; here the button is pressed by its name instead
    // of by a position on the screen.
    std::ofstream(root / "in.txt") << "200 press PauseButton\n";
    options.inputFile = (root / "in.txt").string();
    options.uiDumpFile = (root / "ui.json").string();
    ASSERT_EQ(Run(), kExitOk) << err.str();
    // Frames go on counting while the game is paused: all 260 are played, though the clock stops
    // at about 3.35 seconds.
    EXPECT_EQ(nlohmann::json::parse(LastLine())["frames"], 260);
    // Down in frame 200, up (the click) in 201: game time stands still from there.
    EXPECT_NEAR(eng::Time::time(), 201.0 / 60.0, 1.5 / 60.0);

    // The dump was written by the run that just ended, so it shows the interface as it was left,
    // with the pause menu open.
    std::ifstream in(root / "ui.json");
    const nlohmann::json dump = nlohmann::json::parse(in);
    const nlohmann::json* title = DumpEntry(dump, "UI/Screens/Pause/InfoSheet/Title");
    ASSERT_NE(title, nullptr) << dump.dump(1);
    EXPECT_EQ((*title)["text"], "PAUSED");
    EXPECT_FALSE((*title)["interactable"].get<bool>());
    const nlohmann::json* resume = DumpEntry(dump, "UI/Screens/Pause/InfoSheet/ResumeButton");
    ASSERT_NE(resume, nullptr);
    EXPECT_TRUE((*resume)["interactable"].get<bool>());
    // The 2340 x 1080 screen holds the button whole.
    const auto r = (*resume)["rect"];
    // The rectangle has its left edge first and its width third, so these two checks keep the
    // button within the width of the screen.
    EXPECT_GE(r[0].get<double>(), 0);
    EXPECT_LE(r[0].get<double>() + r[2].get<double>(), 2340);
    EXPECT_EQ(DumpEntry(dump, "UI/Screens/GameScreen/PauseHolder/PauseButton"), nullptr) << "hidden by pause";
}

// Pushes SDL events into the window's queue at given frames, as the platform would.
class EventPusher : public eng::Component {
public:
    // Frames are counted by this component's own updates, starting from 1.
    struct At {
        int frame;
        SDL_Event event;
    };
    std::vector<At> plan;
    // Both times stay at -1 until their event has been pushed, which tells "not yet" from time 0.
    double timeAtFocusLoss = -1;
    double timeAtQuit = -1;
    // Counts first, then pushes each event planned for this frame, in the order of the plan. Game
    // time is noted at the push, before the app has taken the event from the queue, so the app's
    // reaction can come slightly later.
    void Update() override {
        ++frame_;
        for (const At& a : plan) {
            if (a.frame != frame_) continue;
            // SDL_PushEvent takes a non-const pointer and copies the event into its queue, so a
            // local copy is enough and the plan stays unchanged.
            SDL_Event e = a.event;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                timeAtFocusLoss = eng::Time::time();
            if (e.type == SDL_QUIT) timeAtQuit = eng::Time::time();
            SDL_PushEvent(&e);
        }
    }

private:
    int frame_ = 0;
};

// Zero-initialised, so the fields not set here, windowID among them, are 0.
SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST_F(RunnerAppTest, AWindowThatLosesFocusPausesTheRunAndComingBackWaitsForResume) {
    options.headless = false;  // a window on SDL's dummy driver
    // No length is set: the quit event pushed at update 240 is what ends this run.
    options.seconds.reset();
    options.assetsDir.clear();
    options.autostart = true;
    options.uiDumpFile = (root / "ui.json").string();
    EventPusher* pusher = nullptr;
    game::GamePlugin p{"events"};
    p.sceneLoaded = [&](game::GameContext& run) {
        // The pointer is read after Run has returned, so the test relies on the scene living as
        // long as `app`, which is still in scope there.
        pusher = run.scene.CreateObject("EventPusher")->AddComponent<EventPusher>();
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        pusher->plan = {{60, WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
                        {120, WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
                        {240, quit}};
    };
    extra.push_back(p);
    RunnerApp app(options, out, err);
    Install(app);
    ASSERT_EQ(app.Run(), kExitOk) << err.str();
    ASSERT_NE(pusher, nullptr);
    ASSERT_GT(pusher->timeAtFocusLoss, 0) << "the run played before the focus went";
    // Game time stopped in the frame the focus went, and coming back did not start it again.
    EXPECT_EQ(eng::Time::timeScale(), 0);
    // The tolerance covers the short time between pushing the event and the app acting on it.
    EXPECT_NEAR(eng::Time::time(), pusher->timeAtFocusLoss, 0.11f);
    // Exact equality is meant: the clock was already standing still when the quit was pushed and
    // did not move again before the end.
    EXPECT_EQ(pusher->timeAtQuit, eng::Time::time());
    std::ifstream in(root / "ui.json");
    const nlohmann::json dump = nlohmann::json::parse(in);
    const nlohmann::json* resume = DumpEntry(dump, "UI/Screens/Pause/InfoSheet/ResumeButton");
    ASSERT_NE(resume, nullptr) << dump.dump(1);
    EXPECT_TRUE((*resume)["interactable"].get<bool>());
    // The run ended paused with a scale of 0 in the shared clock, so it is set running again.
    eng::Time::SetTimeScale(1);
}

TEST_F(RunnerAppTest, AScriptedPressOfAnElementThatCannotBePressedStopsTheRunNamingTheLine) {
    options.assetsDir.clear();
    options.autostart = true;
    options.seconds = 5;
    std::ofstream(root / "in.txt") << "# resume before any pause\n30 press ResumeButton\n";
    options.inputFile = (root / "in.txt").string();
    EXPECT_EQ(Run(), kExitUsage);
    const std::string e = err.str();
    EXPECT_NE(e.find("in.txt:2: press 'ResumeButton': no interface element of that name or path is shown at "
                     "this frame"),
              std::string::npos)
        << e;
    EXPECT_EQ(e.find('\n'), e.size() - 1) << "one line: " << e;
    // A path from the canvas down: the summary's restart is not shown during a run.
    std::ofstream(root / "in.txt") << "30 press UI/Screens/DeathSummary/Panel/RestartButton\n";
    EXPECT_EQ(Run(), kExitUsage);
    EXPECT_NE(err.str().find("in.txt:1: press 'UI/Screens/DeathSummary/Panel/RestartButton'"),
              std::string::npos)
        << err.str();
}

TEST_F(RunnerAppTest, PluginsFillTheSummaryAndAnswerTheFlags) {
    int64_t granted = 0;
    bool autopilotGiven = false;
    game::GamePlugin p{"test"};
    // The input handed to the plugin must exist and be the very source found in the scene;
    // otherwise an autopilot would steer something the game does not listen to.
    p.autoplay = [&](game::GameContext& run) {
        autopilotGiven = run.autopilotInput != nullptr &&
                         eng::ProgrammaticInputSource::Find(run.scene) == run.autopilotInput;
        return true;
    };
    // Adds up rather than assigns, so a grant passed on twice would show as 500 instead of 250.
    p.grantCoins = [&](game::GameContext&, int64_t coins, std::string&) {
        granted += coins;
        return true;
    };
    // The value must reach the final summary beside `coins`, which comes from the separate summary
    // provider. The extra plugin is installed after the game's own.
    p.summary = [](game::GameContext&, nlohmann::json& s) { s["distance"] = 12.5; };
    extra.push_back(p);

    options.json = true;
    options.autoplay = true;
    options.grantCoins = 250;
    options.seed = 42;
    eng::LogCapture log;  // the game's own plugins may say they find no player in this small scene
    RunnerApp app(options, out, err);
    Install(app);
    app.SetSummaryProvider([](nlohmann::json& s) { s["coins"] = 3; });
    ASSERT_EQ(app.Run(), kExitOk) << err.str();
    EXPECT_TRUE(autopilotGiven);
    EXPECT_EQ(granted, 250);
    // The game heard the session's choices through its own settings.
    EXPECT_EQ(installed.seed, 42u);
    EXPECT_TRUE(installed.autoplay);
    EXPECT_FALSE(installed.autostart);
    EXPECT_EQ(installed.grantCoins, 250);
    EXPECT_EQ(fs::path(installed.dataDir), root / "data");
    auto summary = nlohmann::json::parse(LastLine());
    EXPECT_EQ(summary["distance"], 12.5);
    EXPECT_EQ(summary["coins"], 3);
}

TEST_F(RunnerAppTest, AGrantTheBalanceCannotTakeIsRefusedInOneLine) {
    options.assetsDir.clear();  // the shipped game, which keeps a balance
    options.seconds = 0.1;
    options.json = true;
    options.grantCoins = Options::kMaxGrantCoins;
    // Each run loads the balance the last one saved in the same data folder, so two grants come to
    // 2000000000.
    for (int grant = 1; grant <= 2; ++grant) {
        ASSERT_EQ(Run(), kExitOk) << err.str();
        EXPECT_EQ(err.str(), "");
        EXPECT_EQ(nlohmann::json::parse(LastLine())["balance"], grant * Options::kMaxGrantCoins);
    }
    // A third grant would make 3000000000. It is refused with a message, but the run still ends
    // well and the balance stays as it was.
    ASSERT_EQ(Run(), kExitOk) << err.str();
    EXPECT_EQ(err.str(), "runner: --grant-coins: the balance cannot take 1000000000 more coins\n");
    EXPECT_EQ(nlohmann::json::parse(LastLine())["balance"], 2 * Options::kMaxGrantCoins);
}

TEST_F(RunnerAppTest, TheFirstRunStartsInTheWorldAskedForAndAWorldWithoutASetIsRefused) {
    options.assetsDir.clear();  // the shipped game, with its four worlds
    options.seconds = 0.5;
    options.json = true;
    options.autostart = true;
    // Worlds count from 0, so 3 is the last of the four.
    options.world = 3;
    ASSERT_EQ(Run(), kExitOk) << err.str();
    EXPECT_EQ(nlohmann::json::parse(LastLine())["world"], 3);
    // The parser accepts any world number from 0 up, so 4 is refused by the app instead. It counts
    // as a usage error and no summary is printed.
    options.world = 4;
    EXPECT_EQ(Run(), kExitUsage);
    EXPECT_EQ(err.str(), "runner: --world: no world 4: the worlds are 0 to 3\n");
    EXPECT_EQ(out.str(), "");
}

TEST_F(RunnerAppTest, AWorldWithMoreLayersThanTheSceneHasIsRefusedAtLoad) {
    // The fixture's small scene has to go first: fs::copy without an overwrite option fails on a
    // file that already exists. Working on a copy leaves the shipped assets untouched.
    fs::remove_all(root / "assets");
    fs::copy(fs::path(RUNNER_SOURCE_DIR) / "assets", root / "assets", fs::copy_options::recursive);
    const fs::path stats = root / "assets" / "assets" / "stats.json";
    auto j = nlohmann::json::parse(std::ifstream(stats));
    // Repeats the first layer at the end of the cavern's list, which makes 4 layers for a scene
    // with 3 layer objects.
    for (auto& a : j["assets"])
        if (a["name"] == "WorldBackgroundsCavern") a["BackgroundLayers"].push_back(a["BackgroundLayers"][0]);
    std::ofstream(stats) << j.dump(1);
    EXPECT_EQ(Run(), kExitData);
    EXPECT_NE(
        err.str().find("the background set WorldBackgroundsCavern of world 2 has 4 layers, but Backgrounds "
                       "has only 3 layer objects"),
        std::string::npos)
        << err.str();
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
}

TEST_F(RunnerAppTest, NoPlaceForTheDataIsOneLineWithTheReason) {
    // Nothing names a folder and there is no home to make the usual one in.
    const char* names[] = {"HOME", "XDG_DATA_HOME", "RUNNER_DATA_DIR"};
    // The values are copied into strings because the pointers from getenv may not stay valid once
    // the environment changes. A variable that was not set is not recorded, and so stays unset
    // afterwards.
    std::vector<std::pair<const char*, std::string>> saved;
    for (const char* n : names)
        if (const char* v = std::getenv(n)) saved.emplace_back(n, v);
    for (const char* n : names) ::unsetenv(n);
    options.dataDir.clear();
    // Captures the process's real stderr, apart from the `err` stream given to the app, to show
    // that nothing is printed past that stream.
    testing::internal::CaptureStderr();
    const int code = Run();
    const std::string console = testing::internal::GetCapturedStderr();
    // The environment belongs to the whole process, so it is put back before the checks, whatever
    // their result.
    for (const auto& [n, v] : saved) ::setenv(n, v.c_str(), 1);

    EXPECT_EQ(code, kExitEnvironment);
    EXPECT_EQ(err.str(),
              "runner: no data directory: give one with --data-dir DIR or RUNNER_DATA_DIR (there is no usual "
              "place for it: neither XDG_DATA_HOME nor HOME environment is set)\n");
    EXPECT_EQ(console, "");  // and nothing more on the console
}

TEST_F(RunnerAppTest, ASecondInstanceOnTheSameDataFolderStopsAtOnce) {
    options.assetsDir.clear();  // the shipped game, which saves
    options.seconds = 0.1;
    options.grantCoins = 10;
    // A complete first run creates the save and the log whose contents are compared below.
    ASSERT_EQ(Run(), kExitOk) << err.str();
    const fs::path save = fs::path(options.dataDir) / "save_data.bin";
    std::string before, logBefore;
    ASSERT_TRUE(eng::ReadWholeFile(save.string(), before));
    const std::string log = (fs::path(options.dataDir) / "runner.log").string();
    ASSERT_TRUE(eng::ReadWholeFile(log, logBefore));
    EXPECT_NE(logBefore.find("a session begins"), std::string::npos);

    eng::DirectoryLock other;  // the first instance, still running
    // The lock is taken within this same process, yet it must still keep the app out.
    ASSERT_EQ(other.Lock(options.dataDir), eng::DirectoryLock::Result::Locked);
    EXPECT_EQ(Run(), kExitEnvironment);
    EXPECT_EQ(err.str(), "runner: the data folder " + options.dataDir + " is in use by another instance\n");
    EXPECT_EQ(out.str(), "");
    std::string after;
    ASSERT_TRUE(eng::ReadWholeFile(save.string(), after));
    EXPECT_EQ(after, before);  // nothing written, not even to the log
    ASSERT_TRUE(eng::ReadWholeFile(log, after));
    EXPECT_EQ(after, logBefore);
    // Once the lock is released, the same folder can be used again with no clean-up.
    other.Unlock();
    EXPECT_EQ(Run(), kExitOk) << err.str();
}

TEST_F(RunnerAppTest, ASaveThatNeverReachesTheDiskEndsWithSavedFalseAndExit1) {
    options.assetsDir.clear();
    options.seconds = 0.1;
    options.json = true;
    // Nothing has changed that needs saving, so `saved` is true although no write was asked for.
    ASSERT_EQ(Run(), kExitOk) << err.str();
    EXPECT_EQ(nlohmann::json::parse(LastLine())["saved"], true);  // nothing asked to save

    // A folder where this process's temporary save file goes: every write of the save fails.
    const std::string temp =
        eng::AtomicFileWriter::TempPathFor((fs::path(options.dataDir) / "save_data.bin").string());
    fs::create_directories(temp);
    // Coins give the run something to save, so the blocked write is really attempted.
    options.grantCoins = 10;
    eng::LogCapture log;
    EXPECT_EQ(Run(), kExitEnvironment);
    // The summary is still printed when the save fails, so a caller reading it learns of the loss
    // as well as from the exit code.
    auto summary = nlohmann::json::parse(LastLine());
    EXPECT_EQ(summary["saved"], false);
    // One line for each failed write: the grant's save and the run's may fail together or apart.
    EXPECT_GE(log.ErrorCount(), 1);
    // Comparing the two counts shows that the log holds no error of another kind.
    EXPECT_EQ(log.Count("ERROR: SAVE MANAGER : cannot save"), log.ErrorCount()) << log.Lines().back().text;
    EXPECT_EQ(err.str(), "");

    // The folder is empty, so a plain remove is enough to let saves through again.
    fs::remove(temp);
    log.Clear();
    // The options still grant 10 coins. A balance of 10 and not 20 shows that the earlier grant
    // did not survive.
    EXPECT_EQ(Run(), kExitOk);
    EXPECT_EQ(nlohmann::json::parse(LastLine())["saved"], true);
    EXPECT_EQ(nlohmann::json::parse(LastLine())["balance"], 10);  // what `saved` false warned of: lost
}

TEST_F(RunnerAppTest, StoppedGameTimeStillEndsTheRun) {
    game::GamePlugin p{"freeze"};
    // Freezes the clock as soon as the scene is loaded, so the one second asked for can never be
    // reached by game time.
    p.sceneLoaded = [](game::GameContext&) { eng::Time::SetTimeScale(0); };
    extra.push_back(p);
    options.seconds = 1;
    RunnerApp app(options, out, err);
    Install(app);
    EXPECT_EQ(app.Run(), kExitOk);
    // One second would normally be 60 frames. The run has to go on past that and then give up by
    // frame 660, with a message but a good exit code.
    EXPECT_GT(app.frames(), 60);
    EXPECT_LE(app.frames(), 60 * 10 + 60);
    EXPECT_NE(err.str().find("game time stood still"), std::string::npos);
    // Sets the shared clock running again after the freeze.
    eng::Time::SetTimeScale(1);
}

TEST_F(RunnerAppTest, UnansweredFlagsAreSaidButTheRunGoesOn) {
    // With an empty plugin list, nothing can start a run or take the coins. Each flag gets its own
    // message, and the exit code stays good.
    gameOwn = false;  // no plugin answers
    options.autostart = true;
    options.grantCoins = 5;
    EXPECT_EQ(Run(), kExitOk);
    EXPECT_NE(err.str().find("--autostart: nothing in this build starts a run"), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("--grant-coins: no coins were added"), std::string::npos) << err.str();
    // Without --json the summary is printed as readable text under this heading.
    EXPECT_NE(out.str().find("Run summary"), std::string::npos);
}

TEST_F(RunnerAppTest, CheckDataReportsEveryFaultAndExits3) {
    // The option stays on for both runs and only the scene changes: the fixture's own passes, then
    // one with an unknown component type must fail and name its file.
    options.checkData = true;
    EXPECT_EQ(Run(), kExitOk) << err.str();
    WriteScene(R"({"objects": [{"name": "X", "components": [{"type": "NoSuchType"}]}]})");
    EXPECT_EQ(Run(), kExitData);
    EXPECT_NE(err.str().find("game.json"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace app
