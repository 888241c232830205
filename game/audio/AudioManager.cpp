/*
 * Turns game events and the player's two sound switches into posts on the audio middleware,
 * through the AudioMaster base. Awake loads the bank, reads the saved switches and starts the
 * music; later calls go through the registered methods. Three flags steer the music: musicOn is
 * the player's choice and the value saved, isMusicPlaying blocks a second start, and musicPosted
 * tells whether there is an event to resume. An effect passes the isSFX test, then a choice by
 * layer, then for the character and the boss a choice by the sample in their data object.
 */
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/boss/SOBossData.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/player/SOPlayerData.h"
#include "game/progress/SaveDataManager.h"
#include "game/progress/SettingsFile.h"
#include "game/scenery/WorldData.h"

namespace game {

namespace {

// The object layers whose sound effects the manager knows.
enum SfxLayer : int {
    // These numbers must equal the layers sent with the effect event, since PlaySFX compares them
    // directly; a layer that is not listed makes no sound.
    kInterface = 5,
    kCoins = 8,
    kPlayButton = 9,
    kCharacter = 11,
    kBoss = 16,
    kBossCoins = 17,
    kFireballs = 18,
    kBeam = 19,
    kPortal = 20,
};

}  // namespace

void AudioManager::Awake() {
    // The order matters: CheckReferences reads the loaded bank and gives up without one, and
    // MusicPlay needs both the bank and the saved music switch.
    LoadBank(SoundBank.bankName);
    CheckReferences();
    const SettingsFile settings = SettingsFile::Load(SaveDataManager::Directory());
    isMusicPlaying = false;
    isSFX = settings.sfx;
    musicOn = settings.music;
    fireBallState = true;
    // SetCurrentMusic sends the chosen switch's id together with this one group, so the world and
    // boss switches must belong to the same group as the menu's.
    musicGroupID = menuMusicSwitch.groupId;
    footStepGroupID = FootStepStone.groupId;
    MusicPlay();
}

// A reference whose name and id disagree with the bank would post another sound than it says.
void AudioManager::CheckReferences() {
    auto* audio = Audio();
    const eng::SoundBank* bank = audio ? audio->bank() : nullptr;
    if (!bank) return;
    const eng::SoundEventRef* all[] = {
        &Music,        &Coin,           &BossCoin,       &Portal,         &UIButton,        &PlayButton,
        &PlayerMoveUp, &PlayerMoveDown, &PlayerMoveNone, &PlayerDeath,    &PlayerFootStep,  &PlayerAttack,
        &BossLaugh,    &BossRoar,       &BossHit,        &FireBallLaunch, &FireBallExplode, &Beam};
    for (const eng::SoundEventRef* e : all) {
        if (e->name.empty()) continue;
        int byName = bank->FindEvent(e->name);
        // A negative index means the bank has no event of that name. A mismatch is only logged;
        // the reference stays in use as configured.
        if (byName < 0 || bank->events[byName].id != e->id)
            eng::Log::Error("AudioManager: sound event " + e->name + " (id " + std::to_string(e->id) +
                            ") does not match bank " + bank->name);
    }
}

void AudioManager::Post(const eng::SoundEventRef& e) {
    // An id of 0 counts as not configured and posts nothing.
    if (e.id) PostEvent(e.id, gameObject());
}

void AudioManager::PostMusic() {
    // From here on MusicResume resumes the event instead of posting it a second time.
    musicPosted = true;
    PostEvent(Music.name, gameObject());
}

void AudioManager::MusicPlay() {
    // A repeated call is ignored while isMusicPlaying is set, so the music event is not layered
    // over itself.
    if (!musicOn || isMusicPlaying) return;
    isMusicPlaying = true;
    PostMusic();
}

void AudioManager::MusicPause() {
    PauseMX(Music.name, FadeOut);
}

void AudioManager::MusicResume() {
    if (!musicOn) return;
    // If the game began with the music switched off, Awake posted nothing and there is nothing to
    // resume, so the first switch-on has to post the event.
    if (!musicPosted)
        PostMusic();
    else
        Resume(Music.name, FadeIn);
}

void AudioManager::MusicStop() {
    StopMX(Music.name, FadeOut);
    // Both flags are cleared so that a later MusicPlay or MusicResume posts the event anew; a
    // stopped event cannot be resumed.
    isMusicPlaying = false;
    musicPosted = false;
}

// The player's music switch: remembered, and while it is off the music is paused.
void AudioManager::ToggleMusicState() {
    if (isMusicPlaying) {
        MusicPause();
    } else {
        // Set before the call because MusicResume returns at once while musicOn is false.
        musicOn = true;
        MusicResume();
    }
    // Playing with the switch on becomes paused with both flags false; the next call makes both
    // true again. The two flags leave this method equal, and musicOn is what gets saved.
    isMusicPlaying = !isMusicPlaying;
    musicOn = isMusicPlaying;
    StoreSettings();
}

void AudioManager::ToggleSFX() {
    // Affects later posts only; an effect that is already sounding is not stopped here.
    isSFX = !isSFX;
    StoreSettings();
}

void AudioManager::StoreSettings() {
    // The file holds more than the sound switches: change only those.
    SettingsFile settings = SettingsFile::Load(SaveDataManager::Directory());
    // Saves the player's choice, not whether music is sounding, so a MusicStop by the game does
    // not turn the music off for the next start.
    settings.music = musicOn;
    settings.sfx = isSFX;
    settings.Save(SaveDataManager::Directory());
}

// The world's switch for the music of a world, or the menu's outside them.
const eng::SoundSwitchRef& AudioManager::WorldMusic(int world) const {
    // World numbers and switch names do not run in step: 3 is the sandlands, so world 4 uses
    // World3MusicSwitch and world 5 uses World4MusicSwitch. Any other number, 0 included, gets the
    // menu music.
    switch (world) {
        case 1:
            return World1MusicSwitch;
        case 2:
            return World2MusicSwitch;
        case 3:
            return SandlandsMusicSwitch;
        case 4:
            return World3MusicSwitch;
        case 5:
            return World4MusicSwitch;
        default:
            return menuMusicSwitch;
    }
}

// Sets a switch on the object that carries the music event and posts nothing itself. An active
// boss takes precedence over the world, and missing world data counts as world 0, the menu.
void AudioManager::SetCurrentMusic() {
    const bool boss = BossData && BossData->IsActive();
    const eng::SoundSwitchRef& chosen =
        boss ? bossMusicSwitch : WorldMusic(WorldData ? WorldData->GetCurrentWorld() : 0);
    ChangeSwitch(musicGroupID, chosen.id, gameObject());
}

void AudioManager::PlaySFX() {
    if (!isSFX) return;
    GameEventListener* listener = SFXListener.Get();
    // Without a listener or its event the layer is -1, which matches no case and stays silent.
    const int layer = listener && listener->Event ? listener->Event->caller : -1;
    switch (layer) {
        case kInterface:
            Post(UIButton);
            break;
        case kCoins:
            Post(Coin);
            break;
        case kPlayButton:
            Post(PlayButton);
            break;
        case kCharacter:
            RunPlayerSFX();
            break;
        case kBoss:
            RunBossSFX();
            break;
        case kBossCoins:
            Post(BossCoin);
            break;
        case kFireballs:
            RunFireBallSFX();
            break;
        case kBeam:
            RunBeamSFX();
            break;
        case kPortal:
            eng::Log::Info("AUDIO MANAGER :-------------------------------- PORTAL SFX");
            PostEvent(Portal.name, gameObject());
            break;
        default:
            break;
    }
}

// Movement sounds are latched: the samples MoveUp, MoveUp, MoveDown, MoveNone post up, down and
// none, with the repeated MoveUp dropped. Attack has no latch and sounds on each event.
void AudioManager::RunPlayerSFX() {
    PlayerSampleType sample = PlayerData ? PlayerData->currentPlayerSample : PlayerSampleType::MoveNone;
    // The first sample other than Death rearms the death sound for the next life.
    if (sample != PlayerSampleType::Death) isDeathPlayed = false;
    switch (sample) {
        case PlayerSampleType::MoveUp:
            if (isPMoveUpPlay) return;
            isPMoveUpPlay = true;
            isPMoveDownPlay = false;
            Post(PlayerMoveUp);
            return;
        case PlayerSampleType::MoveDown:
            if (isPMoveDownPlay) return;
            isPMoveDownPlay = true;
            isPMoveUpPlay = false;
            Post(PlayerMoveDown);
            return;
        case PlayerSampleType::Death:
            // The death's other announcements in the same moment carry its sample too: one sound.
            if (isDeathPlayed) return;
            isDeathPlayed = true;
            Post(PlayerDeath);
            return;
        case PlayerSampleType::Attack:
            Post(PlayerAttack);
            return;
        case PlayerSampleType::MoveNone:
            break;
        default:
            eng::Log::Info("Count not find player audio");
            break;
    }
    // Reached by MoveNone and by unknown samples alike. Clearing both latches lets the next move
    // in either direction sound again.
    Post(PlayerMoveNone);
    isPMoveUpPlay = isPMoveDownPlay = false;
}

// There is no latch here, so each event sounds again. The sample must be stored before the event
// is raised, as Boss::PlayerDefeated does with the laugh.
void AudioManager::RunBossSFX() {
    if (!BossData) return;
    switch (BossData->currentBossSample) {
        case SOBossData::BossSampleType::Death:
            Post(BossHit);
            break;
        case SOBossData::BossSampleType::laugh:
            Post(BossLaugh);
            break;
        case SOBossData::BossSampleType::Roar:
            Post(BossRoar);
            break;
        default:
            break;
    }
}

void AudioManager::RunFireBallSFX() {
    // The state is true for a launch. An explosion needs ToggleFireBallState before its effect
    // event, and then puts the state back, so the following event is a launch again.
    if (fireBallState) {
        Post(FireBallLaunch);
    } else {
        Post(FireBallExplode);
        fireBallState = true;
    }
}

void AudioManager::RunBeamSFX() {
    Post(Beam);
}

void AudioManager::PlayFootSteps() {
    // Footsteps do not come through PlaySFX, so its test of the switch does not cover them.
    if (!isSFX) return;  // a sound effect like any other: off with the switch
    Post(PlayerFootStep);
}

void AudioManager::FootStepsSwitch() {
    // Uses the group taken from FootStepStone in Awake, so the wood switch must belong to that
    // group too.
    ChangeSwitch(footStepGroupID, FootStepWood.id, gameObject());
}

void AudioManager::ToggleFireBallState() {
    fireBallState = !fireBallState;
}

ENG_REFLECT {
    eng::Reflect<AudioManager, AudioMaster>("AudioManager")
        .Field("WorldData", &AudioManager::WorldData)
        .Field("BossData", &AudioManager::BossData)
        .Field("PlayerData", &AudioManager::PlayerData)
        .Field("SoundBank", &AudioManager::SoundBank)
        .Field("Music", &AudioManager::Music)
        .Field("Coin", &AudioManager::Coin)
        .Field("BossCoin", &AudioManager::BossCoin)
        .Field("Portal", &AudioManager::Portal)
        .Field("UIButton", &AudioManager::UIButton)
        .Field("PlayButton", &AudioManager::PlayButton)
        .Field("PlayerMoveUp", &AudioManager::PlayerMoveUp)
        .Field("PlayerMoveDown", &AudioManager::PlayerMoveDown)
        .Field("PlayerMoveNone", &AudioManager::PlayerMoveNone)
        .Field("PlayerDeath", &AudioManager::PlayerDeath)
        .Field("PlayerFootStep", &AudioManager::PlayerFootStep)
        .Field("PlayerAttack", &AudioManager::PlayerAttack)
        .Field("BossLaugh", &AudioManager::BossLaugh)
        .Field("BossRoar", &AudioManager::BossRoar)
        .Field("BossHit", &AudioManager::BossHit)
        .Field("FireBallLaunch", &AudioManager::FireBallLaunch)
        .Field("FireBallExplode", &AudioManager::FireBallExplode)
        .Field("Beam", &AudioManager::Beam)
        .Field("menuMusicSwitch", &AudioManager::menuMusicSwitch)
        .Field("World1MusicSwitch", &AudioManager::World1MusicSwitch)
        .Field("World2MusicSwitch", &AudioManager::World2MusicSwitch)
        .Field("World3MusicSwitch", &AudioManager::World3MusicSwitch)
        .Field("World4MusicSwitch", &AudioManager::World4MusicSwitch)
        .Field("SandlandsMusicSwitch", &AudioManager::SandlandsMusicSwitch)
        .Field("bossMusicSwitch", &AudioManager::bossMusicSwitch)
        .Field("FootStepStone", &AudioManager::FootStepStone)
        .Field("FootStepWood", &AudioManager::FootStepWood)
        .Field("FadeIn", &AudioManager::FadeIn)
        .Field("FadeOut", &AudioManager::FadeOut)
        .Field("MusicListener", &AudioManager::MusicListener)
        .Field("SFXListener", &AudioManager::SFXListener)
        .Op("MusicPlay", &AudioManager::MusicPlay)
        .Op("MusicPause", &AudioManager::MusicPause)
        .Op("MusicResume", &AudioManager::MusicResume)
        .Op("MusicStop", &AudioManager::MusicStop)
        .Op("ToggleMusicState", &AudioManager::ToggleMusicState)
        .Op("SetCurrentMusic", &AudioManager::SetCurrentMusic)
        .Op("PlaySFX", &AudioManager::PlaySFX)
        .Op("PlayFootSteps", &AudioManager::PlayFootSteps)
        .Op("FootStepsSwitch", &AudioManager::FootStepsSwitch)
        .Op("ToggleSFX", &AudioManager::ToggleSFX)
        .Op("ToggleFireBallState", &AudioManager::ToggleFireBallState);
}

}  // namespace game
