/*
 * Drives the audio manager against a real sound bank and reads the outcome from the audio
 * service's recorder instead of listening. Tests set the shared assets (player sample, boss
 * sample, boss activity, current world), raise a layer number through the effects event or call
 * the manager directly, then compare the first action recorded since a mark. The music and effects
 * switches are also followed through the settings file into a second manager. Make has to run
 * before a test uses the manager, since SetUp prepares only the surroundings.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileSystem.h"
#include "game/audio/AudioManager.h"
#include "game/boss/SOBossData.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/core/GameStats.h"
#include "game/player/SOPlayerData.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenery/WorldData.h"
#include "tests/support/ScratchDir.h"

namespace {

using game::AudioManager;
using game::PlayerSampleType;
using BossSample = game::SOBossData::BossSampleType;

// The manager on the shipped bank, played silently, with its settings in a scratch folder.
struct AudioManagerTest : ::testing::Test {
    testsupport::ScratchDir data;
    // The assets first: they outlive the scene, whose listeners let go of them as it goes.
    game::GameEvent sfx;
    game::SOPlayerData player;
    game::SOBossData boss;
    game::GameStats stats;
    game::WorldData worlds;
    eng::Scene scene;
    // Bound while the fixture's members are initialised, so it has to stay declared after the
    // scene it asks.
    eng::AudioService& audio = scene.Service<eng::AudioService>();
    AudioManager* manager = nullptr;

    void SetUp() override {
        // Set before any manager exists, because creation already reads the settings.
        game::SaveDataManager::SetDirectory(data.path().string());
        audio.Configure(RUNNER_SOURCE_DIR "/assets", nullptr);
        // Six null entries are enough: the tests need the number of worlds, not their backgrounds.
        // Statistics and world data point at each other, so both links are made here.
        worlds.BackgroundSets.assign(6, nullptr);
        worlds.Stats = &stats;
        stats.worldData = &worlds;
    }
    // The directory is static and would otherwise keep pointing at this test's scratch folder when
    // the next test starts.
    void TearDown() override { game::SaveDataManager::SetDirectory(""); }

    // The found position is used directly as an index, so the bank must be loaded and must contain
    // the name.
    eng::SoundEventRef Event(const char* name) {
        const eng::SoundBank* bank = audio.bank();
        return {name, bank->events[bank->FindEvent(name)].id};
    }
    eng::SoundSwitchRef Switch(const char* group, const char* name) {
        const auto& g = audio.bank()->switchGroups[audio.bank()->FindSwitchGroup(group)];
        return {g.id, g.switches[eng::FindNamed(g.switches, name)].id};
    }

    // Builds the manager as the scene data does; its creation posts the music.
    AudioManager* Make() {
        // Comes first because Event and Switch below look their ids up in the loaded bank.
        audio.LoadBank("Main");
        // Assembled outside the scene so that every reference is filled in before the manager
        // comes to life.
        auto o = std::make_unique<eng::GameObject>("AudioManager");
        auto* listenerObject = o->AddChild(std::make_unique<eng::GameObject>("SFXListener"));
        auto* listener = listenerObject->AddComponent<game::GameEventListener>();
        listener->Event = &sfx;
        auto* m = o->AddComponent<AudioManager>();
        m->SoundBank.bankName = "Main";
        m->WorldData = &worlds;
        m->PlayerData = &player;
        m->BossData = &boss;
        m->SFXListener = listener;
        m->Music = Event("Play_Music");
        m->Coin = Event("Play_Coin");
        m->BossCoin = Event("Play_BossCoin");
        m->Portal = Event("Play_Portal");
        m->UIButton = Event("Play_UIButton");
        m->PlayButton = Event("Play_PlayButton");
        m->PlayerMoveUp = Event("Play_PlayerMoveUp");
        m->PlayerMoveDown = Event("Play_PlayerMoveDown");
        m->PlayerMoveNone = Event("Play_PlayerMoveNone");
        m->PlayerDeath = Event("Play_PlayerDeath");
        m->PlayerAttack = Event("Play_PlayerAttack");
        m->PlayerFootStep = Event("Play_PlayerFootStep");
        m->FireBallLaunch = Event("Play_FireBallLaunch");
        m->FireBallExplode = Event("Play_FireBallExplode");
        m->Beam = Event("Play_Beam");
        m->BossLaugh = Event("Play_BossLaugh");
        m->BossRoar = Event("Play_BossRoar");
        m->BossHit = Event("Play_BossHit");
        m->menuMusicSwitch = Switch("Music", "Menu");
        m->World1MusicSwitch = Switch("Music", "World1");
        m->World2MusicSwitch = Switch("Music", "World2");
        m->World3MusicSwitch = Switch("Music", "World3");
        m->World4MusicSwitch = Switch("Music", "World4");
        m->SandlandsMusicSwitch = Switch("Music", "Sandlands");
        m->bossMusicSwitch = Switch("Music", "Boss");
        m->FootStepStone = Switch("FootStep", "Stone");
        m->FootStepWood = Switch("FootStep", "Wood");
        // Adding the finished object is what wakes the manager. Any field set after this line
        // would be too late for the settings and the first music post.
        scene.Add(std::move(o));
        return manager = m;
    }
    // The first action since the recording held `mark` actions, or "" when there was none.
    std::string FirstSince(uint64_t mark) const {
        // total() counts every action so far, while size() counts those still held, so the index
        // is worked out from the end. With 5 recorded and held and a mark of 3, two are new and
        // at(5 - 2) is at(3), the fourth record and the first new one. The new actions must not
        // outnumber those held, as the subtraction is unsigned.
        const auto& rec = audio.recorder();
        if (rec.total() == mark) return "";
        const eng::AudioRecord& r = rec.at(rec.size() - static_cast<size_t>(rec.total() - mark));
        return std::string(eng::AudioActionName(r.action)) + " " + r.name;
    }
    // Raising the event only brings the layer to the listener; PlaySFX then turns it into a sound.
    // The mark is taken before both, so an empty result means that neither step recorded anything.
    std::string Sfx(int layer) {
        uint64_t mark = audio.recorder().total();
        sfx.Raise(layer);
        manager->PlaySFX();
        return FirstSince(mark);
    }
};

TEST_F(AudioManagerTest, EachLayerAndCharacterSamplePlaysItsSound) {
    Make();
    struct Case {
        int layer;
        PlayerSampleType sample;
        const char* expected;
    };
    const auto none = PlayerSampleType::MoveNone;
    // Layer 11 is the only one here that depends on the character's sample. Its rows change the
    // sample each time, since a repeated boost sound would be held back. The last three rows are
    // layers without a sound, including a negative one.
    const Case cases[] = {
        {5, none, "post Play_UIButton"},
        {8, none, "post Play_Coin"},
        {9, none, "post Play_PlayButton"},
        {17, none, "post Play_BossCoin"},
        {19, none, "post Play_Beam"},
        {20, none, "post Play_Portal"},
        {11, PlayerSampleType::MoveUp, "post Play_PlayerMoveUp"},
        {11, PlayerSampleType::MoveDown, "post Play_PlayerMoveDown"},
        {11, PlayerSampleType::Death, "post Play_PlayerDeath"},
        {11, PlayerSampleType::Attack, "post Play_PlayerAttack"},
        {11, PlayerSampleType::MoveNone, "post Play_PlayerMoveNone"},
        {12, none, ""},
        {0, none, ""},
        {-1, none, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        player.currentPlayerSample = c.sample;
        EXPECT_EQ(Sfx(c.layer), c.expected);
    }
    eng::LogCapture log;
    // A value outside the enum falls back to the MoveNone sound and logs a message. It plays even
    // though MoveNone was also the last character sound in the table.
    player.currentPlayerSample = static_cast<PlayerSampleType>(9);
    EXPECT_EQ(Sfx(11), "post Play_PlayerMoveNone");
    EXPECT_TRUE(log.Has("Count not find player audio"));
}

TEST_F(AudioManagerTest, TheBossLayerPlaysTheSampleTheBossPublished) {
    Make();
    // The last row is outside the enum. Unlike the character's samples, an unknown boss sample has
    // no fallback and stays silent.
    const std::pair<BossSample, const char*> cases[] = {{BossSample::Death, "post Play_BossHit"},
                                                        {BossSample::laugh, "post Play_BossLaugh"},
                                                        {BossSample::Roar, "post Play_BossRoar"},
                                                        {static_cast<BossSample>(7), ""}};
    for (const auto& [sample, expected] : cases) {
        SCOPED_TRACE(expected);
        boss.currentBossSample = sample;
        EXPECT_EQ(Sfx(16), expected);
    }
    // The character's sample does not leak into the boss's sounds, nor the other way round.
    boss.currentBossSample = BossSample::Roar;
    player.currentPlayerSample = PlayerSampleType::Death;
    EXPECT_EQ(Sfx(11), "post Play_PlayerDeath");
    EXPECT_EQ(Sfx(16), "post Play_BossRoar");
}

TEST_F(AudioManagerTest, BoostSoundsPlayOncePerChangeAndFireballsAlternate) {
    Make();
    player.currentPlayerSample = PlayerSampleType::MoveUp;
    EXPECT_EQ(Sfx(11), "post Play_PlayerMoveUp");
    // The same sample twice in a row is silent the second time. MoveUp sounds again further down
    // only because other samples came between.
    EXPECT_EQ(Sfx(11), "");
    player.currentPlayerSample = PlayerSampleType::MoveDown;
    EXPECT_EQ(Sfx(11), "post Play_PlayerMoveDown");
    player.currentPlayerSample = PlayerSampleType::MoveNone;
    EXPECT_EQ(Sfx(11), "post Play_PlayerMoveNone");
    player.currentPlayerSample = PlayerSampleType::MoveUp;
    EXPECT_EQ(Sfx(11), "post Play_PlayerMoveUp");

    // Launching leaves the state alone; the toggle is what makes the next sound an explosion.
    // Playing the explosion turns the state back, so the last call launches again without another
    // toggle.
    EXPECT_EQ(Sfx(18), "post Play_FireBallLaunch");
    manager->ToggleFireBallState();
    EXPECT_EQ(Sfx(18), "post Play_FireBallExplode");
    EXPECT_EQ(Sfx(18), "post Play_FireBallLaunch");
}

TEST_F(AudioManagerTest, MusicFollowsTheWorldByTheTable) {
    Make();
    // The index is the world number, and it does not match the numbers in the names: Sandlands
    // sits at 3, so world 4 plays World3 and world 5 plays World4.
    const char* expected[] = {"Music:Menu",      "Music:World1", "Music:World2",
                              "Music:Sandlands", "Music:World3", "Music:World4"};
    for (int world = 0; world < 6; ++world) {
        SCOPED_TRACE(world);
        uint64_t mark = audio.recorder().total();
        manager->SetCurrentMusic();
        EXPECT_EQ(FirstSince(mark), std::string("switch ") + expected[world]);
        // Moves on only after the check, so the first round sees world 0 and its menu music. The
        // sixth call leaves world 5 and lands on 1, not on the menu's 0.
        stats.IncrementCurrentWorld();
    }
    // Past the last world the count wraps to 1.
    EXPECT_EQ(stats.GetCurrentWorld(), 1);
}

TEST_F(AudioManagerTest, WhileTheBossIsShownItsMusicPlaysInEveryWorld) {
    Make();
    for (int world = 0; world < 3; ++world) {
        SCOPED_TRACE(world);
        boss.SetIsActive(true);
        uint64_t mark = audio.recorder().total();
        manager->SetCurrentMusic();
        EXPECT_EQ(FirstSince(mark), "switch Music:Boss");
        boss.SetIsActive(false);
        mark = audio.recorder().total();
        manager->SetCurrentMusic();
        // It is enough here that the boss's music gives way; which music replaces it is the table
        // test's concern.
        EXPECT_NE(FirstSince(mark), "switch Music:Boss");
        stats.IncrementCurrentWorld();
    }
}

TEST_F(AudioManagerTest, MusicPlaysOnceAtCreationAndTogglesPause) {
    Make();
    const auto& rec = audio.recorder();
    // The marks 1 and 2 used below rely on this: creation leaves exactly one record, and the pause
    // becomes the second.
    ASSERT_EQ(rec.total(), 1u);
    EXPECT_STREQ(rec.at(0).name, "Play_Music");
    manager->MusicPlay();
    EXPECT_EQ(rec.total(), 1u);  // already playing
    manager->ToggleMusicState();
    EXPECT_EQ(FirstSince(1), "pause Play_Music");
    EXPECT_FALSE(manager->isMusicPlaying);
    manager->ToggleMusicState();
    EXPECT_EQ(FirstSince(2), "resume Play_Music");
    EXPECT_TRUE(manager->isMusicPlaying);
}

TEST_F(AudioManagerTest, TheSwitchesAreRememberedAndSilenceWhatTheyTurnOff) {
    Make();
    manager->ToggleSFX();
    manager->ToggleMusicState();
    // Taken after the toggles, because switching the music off records a pause of its own.
    uint64_t mark = audio.recorder().total();
    EXPECT_EQ(Sfx(8), "");
    EXPECT_EQ(audio.recorder().total(), mark);
    std::string text;
    ASSERT_TRUE(eng::ReadWholeFile(data.File("settings.json"), text));
    // Both sides are parsed so that spacing and key order in the file do not matter.
    EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(R"({"music": false, "sfx": false})"));

    // The next session starts silent: nothing is posted, not even the music.
    scene.Destroy(manager->gameObject());
    scene.RunEndOfFrame();
    const uint64_t posted = audio.postedCount();
    Make();
    EXPECT_EQ(audio.postedCount(), posted);
    EXPECT_EQ(Sfx(8), "");
    // Turning the music on starts it.
    manager->ToggleMusicState();
    // This manager never posted its music, so there is nothing to resume and the toggle must post
    // it, raising the count by one.
    EXPECT_EQ(audio.postedCount(), posted + 1);
    EXPECT_TRUE(manager->isMusicPlaying);
}

TEST_F(AudioManagerTest, ADamagedSettingsFileIsKeptAsideAndTheDefaultsHold) {
    // Not valid JSON, so reading must fail as a whole. Both switches then keep their default of
    // on: the music is posted at creation, and the broken file survives under a new name beside
    // the settings.
    data.Write("settings.json", "{\"music\": maybe");
    eng::LogCapture log;
    Make();
    EXPECT_TRUE(manager->isSFX);
    EXPECT_EQ(audio.postedCount(), 1u);  // the music
    EXPECT_EQ(log.Count("settings:"), 1);
    EXPECT_EQ(data.CountStartingWith("settings.json.damaged"), 1);
}

}  // namespace
