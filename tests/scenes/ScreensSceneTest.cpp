#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>

#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/ProgrammaticInputSource.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/core/EventConstants.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameStats.h"
#include "game/player/PlayerMovement.h"
#include "game/player/RunStarter.h"
#include "game/progress/PersistentStats.h"
#include "tests/support/ShippedGame.h"

using namespace game;
namespace ev = game::EventConstants;

namespace {

// The shipped game with its screens, started at once and played by taps on what the interface shows.
struct ScreensRun : testsupport::ShippedGame {
    GameStats* stats = nullptr;
    PersistentStats* persistent = nullptr;
    eng::ProgrammaticInputSource* input = nullptr;
    eng::UiService* ui = nullptr;
    int deaths = 0, resumes = 0, restarts = 0;

    ScreensRun() : ShippedGame(5) {
        RunStarter::autoStart = true;
        input = &eng::ProgrammaticInputSource::Install(scene);
        scene.Service<eng::AudioService>().Configure(AssetsDir(), nullptr);  // silent, recorded
        LoadScene();
        ui = &scene.Service<eng::UiService>();
        stats = assets.Find<GameStats>("GameStats");
        persistent = assets.Find<PersistentStats>("PersistentStats");
        Listen(ev::DEATH_EVENT_NAME, [this] { ++deaths; });
        Listen(ev::RESUME_CLICK_EVENT_NAME, [this] { ++resumes; });
        Listen(ev::RESTART_CLICK_EVENT_NAME, [this] { ++restarts; });
    }
    // A visible element's text ("" when it is not shown).
    std::string Shown(const char* path) {
        const eng::UiService::Element* e = ui->Find(path);
        if (!e || !eng::UiService::IsVisible(*e)) return "";
        auto* text = dynamic_cast<eng::Text*>(e->graphic);
        return text ? text->text : "";
    }
    bool CanPress(const char* path) {
        const eng::UiService::Element* e = ui->Find(path);
        return e && eng::UiService::CanPress(*e);
    }
    // A finger's tap on the element's centre: down for a frame, then up.
    void Tap(const char* path) {
        const eng::UiService::Element* e = ui->Find(path);
        ASSERT_TRUE(e && eng::UiService::CanPress(*e)) << path << " cannot be pressed";
        const eng::ProgrammaticInputSource::HeldTouch finger{7, e->rect->screenRect().Center()};
        input->SetTouches({&finger, 1});
        Frames(1);
        input->ClearTouches();
        Frames(1);
    }
    static std::string Metres(int d) { return std::to_string(10000 + d).substr(1) + "m"; }
    float playerX() {
        auto* p = scene.FindObjectOfType<PlayerMovement>();
        return p ? p->transform().position().x : 0;
    }
};

constexpr const char* kDistance = "UI/Screens/GameScreen/InfoStats/DistanceText";
constexpr const char* kCoins = "UI/Screens/GameScreen/InfoStats/CoinsText";
constexpr const char* kPause = "UI/Screens/GameScreen/PauseHolder/PauseButton";
constexpr const char* kResume = "UI/Screens/Pause/InfoSheet/ResumeButton";

TEST(ScreensSceneTest, PauseFreezesTheRunTheCountdownResumesItAndTheSummaryScoresTheDeath) {
    ScreensRun run;
    run.Run(2.0f);  // the heads-up display has slid in
    ASSERT_TRUE(run.CanPress(kPause));
    EXPECT_EQ(run.Shown(kDistance), ScreensRun::Metres(run.stats->GetDistance()));
    EXPECT_EQ(run.Shown(kCoins), std::to_string(run.stats->GetCoins()));

    // Pause: the run stands still, and the menu shows where it stands.
    run.Tap(kPause);
    EXPECT_EQ(eng::Time::timeScale(), 0);
    run.Frames(20);  // the panels slide in, in real time
    EXPECT_EQ(run.Shown("UI/Screens/Pause/InfoSheet/Title"), "PAUSED");
    EXPECT_EQ(run.Shown(kDistance), "") << "the heads-up display hides behind the pause menu";
    const int distance = run.stats->GetDistance(), coins = run.stats->GetCoins();
    const float x = run.playerX();
    const double gameTime = eng::Time::time();
    run.Frames(100);
    EXPECT_EQ(run.stats->GetDistance(), distance);
    EXPECT_EQ(run.stats->GetCoins(), coins);
    EXPECT_EQ(run.playerX(), x);
    EXPECT_EQ(eng::Time::time(), gameTime);
    EXPECT_EQ(run.Shown("UI/Screens/Pause/InfoSheet/DistanceText"), ScreensRun::Metres(distance));
    EXPECT_EQ(run.Shown("UI/Screens/Pause/InfoSheet/CoinsText"), std::to_string(coins));

    // Resume counts 3-2-1 over three seconds of real time while game time stands still.
    run.Tap(kResume);
    const double pressed = eng::Time::unscaledTime();
    std::string digits;
    while (run.resumes == 0 && eng::Time::unscaledTime() - pressed < 4) {
        const std::string d = run.Shown("UI/Screens/Pause/Countdown");
        if (!d.empty() && (digits.empty() || digits.back() != d.back())) digits += d;
        EXPECT_EQ(eng::Time::time(), gameTime);
        run.Frames(1);
    }
    EXPECT_EQ(digits, "321");
    ASSERT_EQ(run.resumes, 1);
    EXPECT_NEAR(eng::Time::unscaledTime() - pressed, 3.0f, 0.1f);
    run.Frames(30);
    EXPECT_GT(run.playerX(), x) << "the run goes on where it was";
    EXPECT_GT(eng::Time::time(), gameTime);
    EXPECT_NE(run.Shown(kDistance), "");

    // With no finger the character falls onto the course and dies; the summary scores the run.
    run.stats->UpdateCoins(3);  // a few coins to bank
    const int balance = run.persistent->GetTotalCoins();
    ASSERT_TRUE(run.RunUntil(60, [&] { return run.deaths > 0; }));
    run.Run(2.0f);  // the summary slides in
    const int d = run.stats->GetDistance(), c = run.stats->GetCoins();
    EXPECT_GE(c, 3);
    EXPECT_EQ(run.Shown("UI/Screens/DeathSummary/Panel/ScoreText"),
              std::to_string(c * 100 + d * 10 + run.stats->GetBossKills() * 1000));
    EXPECT_EQ(run.Shown("UI/Screens/DeathSummary/Panel/DistanceText"), std::to_string(d) + " x 10");
    EXPECT_EQ(run.Shown("UI/Screens/DeathSummary/Panel/CoinsText"), std::to_string(c) + " x 100");
    EXPECT_EQ(run.Shown("UI/Screens/DeathSummary/Panel/BossesText"), "0 x 1000");
    EXPECT_EQ(run.persistent->GetTotalCoins(), balance + c) << "the run's coins are banked once";
    EXPECT_FALSE(run.CanPress(kPause));

    // Restart: a fresh run with the heads-up display back, and nothing banked twice.
    run.Tap("UI/Screens/DeathSummary/Panel/RestartButton");
    ASSERT_TRUE(run.RunUntil(2, [&] { return run.restarts > 0; }));
    run.Run(3.5f);  // the heads-up display slides back in
    EXPECT_EQ(run.persistent->GetTotalCoins(), balance + c);
    EXPECT_EQ(run.Shown("UI/Screens/DeathSummary/Panel/ScoreText"), "");
    EXPECT_LT(run.stats->GetDistance(), d);
    EXPECT_EQ(run.Shown(kCoins), "0");
}

TEST(ScreensSceneTest, QuittingFromPauseAndClosingMidRunBankEachRunOnce) {
    ScreensRun run;
    int starts = 0;
    run.Listen(ev::START_CLICK_EVENT_NAME, [&] { ++starts; });
    run.Run(2.0f);
    run.stats->UpdateCoins(5);
    const int balance = run.persistent->GetTotalCoins();
    run.Tap(kPause);
    run.Frames(20);
    run.Tap("UI/Screens/Pause/InfoSheet/QuitButton");
    run.Frames(60);  // the quit waits one fade in real time
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_EQ(run.persistent->GetTotalCoins(), balance + 5);
    EXPECT_EQ(run.Shown(kDistance), "") << "back on the title, without the heads-up display";

    // A tap on the title starts the next run; the program closing mid-run banks it.
    const int startsBefore = starts;
    const eng::ProgrammaticInputSource::HeldTouch finger{3, {400, 500}};
    run.input->SetTouches({&finger, 1});
    run.Frames(1);
    run.input->ClearTouches();
    ASSERT_TRUE(run.RunUntil(2, [&] { return starts > startsBefore; }));
    run.Run(1.0f);
    run.stats->UpdateCoins(4);
    run.scene.ApplicationQuit();
    run.scene.ApplicationQuit();
    EXPECT_EQ(run.persistent->GetTotalCoins(), balance + 9);
}

// Every button of a run clicks as it is pressed: the interface's sound, once per press, on the
// audio manager's object.
TEST(ScreensSceneTest, EveryButtonOfARunClicks) {
    ScreensRun run;
    eng::AudioRecorder& recorder = run.scene.Service<eng::AudioService>().recorder();
    auto clicks = [&] {
        int n = 0;
        for (size_t i = 0; i < recorder.size(); ++i) {
            const eng::AudioRecord& r = recorder.at(i);
            if (r.action != eng::AudioAction::Post || std::string(r.name) != "Play_UIButton") continue;
            EXPECT_STREQ(r.emitter, "AudioManager");
            ++n;
        }
        return n;
    };
    run.Run(2.0f);
    ASSERT_EQ(clicks(), 0);
    const char* taps[] = {kPause, "UI/Screens/Pause/Settings/MusicButton",
                          "UI/Screens/Pause/Settings/MusicButton", kResume};
    int expected = 0;
    for (const char* path : taps) {
        run.Tap(path);
        EXPECT_EQ(clicks(), ++expected) << path;
        run.Frames(20);
    }
    ASSERT_TRUE(run.RunUntil(4, [&] { return run.resumes > 0; }));
    ASSERT_TRUE(run.RunUntil(60, [&] { return run.deaths > 0; }));
    run.Run(2.0f);
    run.Tap("UI/Screens/DeathSummary/Panel/RestartButton");
    EXPECT_EQ(clicks(), ++expected);
    ASSERT_TRUE(run.RunUntil(2, [&] { return run.restarts > 0; }));
    run.Run(3.5f);
    // A finger that steers makes no sound.
    const eng::ProgrammaticInputSource::HeldTouch finger{3, {400, 500}};
    run.input->SetTouches({&finger, 1});
    run.Frames(10);
    run.input->ClearTouches();
    run.Frames(1);
    EXPECT_EQ(clicks(), expected);
    run.Tap(kPause);
    run.Frames(20);
    run.Tap("UI/Screens/Pause/InfoSheet/QuitButton");
    EXPECT_EQ(clicks(), expected + 2);
}

// A warning marker stands clear of the pause button whatever its height, so the button never hides the
// warning of a projectile high on the screen; on a tall phone with a notch too.
TEST(ScreensSceneTest, WarningMarkersStandClearOfThePauseButton) {
    for (bool notch : {false, true}) {
        SCOPED_TRACE(notch);
        ScreensRun run;
        if (notch) {
            eng::Screen::SetSize(2340, 1080);
            run.ui->SetSafeArea(132, 40, 132, 0);
        }
        const eng::UiService::Element* marker = nullptr;
        ASSERT_TRUE(run.RunUntil(30, [&] { return (marker = run.ui->Find("HazardMarker")) != nullptr; }));
        const eng::UiService::Element* pause = run.ui->Find(kPause);
        ASSERT_NE(pause, nullptr);
        const eng::UiRect m = marker->rect->screenRect(), p = pause->rect->screenRect();
        EXPECT_LT(m.x + m.w, p.x) << "marker " << m.x << "+" << m.w << ", pause button at " << p.x;
    }
}

// Every label the screens of a run show fits its rectangle: as wide as its glyphs' advances and as tall
// as a line of its face, in canvas units, on the heads-up display, the pause menu, the countdown and
// the summary.
TEST(ScreensSceneTest, EveryLabelOfARunFitsItsRectangle) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* target = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(target, nullptr);
    {
        eng::FontCache fonts;
        ScreensRun run;
        int checked = 0;
        auto checkShown = [&](const char* when) {
            for (const eng::UiService::Element& e : run.ui->elements()) {
                auto* text = dynamic_cast<eng::Text*>(e.graphic);
                if (!text || text->text.empty() || !eng::UiService::IsVisible(e)) continue;
                const eng::FontCache::Face* face = fonts.Get(target, text->font, text->fontSize);
                ASSERT_NE(face, nullptr);
                int width = 0;
                for (char c : text->text) width += face->advance[eng::FontCache::GlyphIndex(c)];
                const eng::UiRect& r = e.rect->rect();
                EXPECT_LE(width, r.w)
                    << when << ": " << eng::UiService::PathOf(e) << " '" << text->text << "'";
                EXPECT_LE(face->ascent, r.h) << when << ": " << eng::UiService::PathOf(e);
                ++checked;
            }
        };
        run.Run(3.5f);
        checkShown("heads-up display");
        run.Tap(kPause);
        run.Frames(20);
        checkShown("pause");
        run.Tap(kResume);
        run.Frames(30);
        checkShown("countdown");
        ASSERT_TRUE(run.RunUntil(4, [&] { return run.resumes > 0; }));
        ASSERT_TRUE(run.RunUntil(60, [&] { return run.deaths > 0; }));
        run.Run(2.0f);
        checkShown("summary");
        EXPECT_GT(checked, 20);
    }
    SDL_DestroyRenderer(target);
    SDL_FreeSurface(surface);
}

TEST(ScreensSceneTest, ThePauseMenusSoundSwitchesShowWhatIsOff) {
    ScreensRun run;
    run.Run(2.0f);
    auto* audio = run.scene.FindObjectOfType<AudioManager>();
    ASSERT_NE(audio, nullptr);
    if (audio->IsSfxOn()) audio->ToggleSFX();  // as a switch kept off from an earlier session
    ASSERT_FALSE(audio->IsSfxOn());
    run.Tap(kPause);
    run.Frames(20);
    const char* sfxOff = "UI/Screens/Pause/Settings/SfxButton/Off";
    const char* musicOff = "UI/Screens/Pause/Settings/MusicButton/Off";
    auto shown = [&](const char* path) {
        const eng::UiService::Element* e = run.ui->Find(path);
        return e && eng::UiService::IsVisible(*e);
    };
    EXPECT_TRUE(shown(sfxOff));
    EXPECT_EQ(shown(musicOff), !audio->IsMusicOn());
    // A click flips the sound and its mark together.
    run.Tap("UI/Screens/Pause/Settings/SfxButton");
    EXPECT_TRUE(audio->IsSfxOn());
    EXPECT_FALSE(shown(sfxOff));
}

}  // namespace
