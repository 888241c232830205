#pragma once
#include <cstdint>

#include "engine/audio/SoundBankRef.h"
#include "engine/audio/SoundEventRef.h"
#include "engine/audio/SoundSwitchRef.h"
#include "engine/core/Ref.h"
#include "game/audio/AudioMaster.h"

namespace game {

class GameEventListener;
class SOBossData;
class SOPlayerData;
class WorldData;

// Decides what sounds: the music (started at creation, chosen per world by a switch, paused, resumed
// and stopped with fades) and one sound effect per "OnPlaySFXEvent", chosen by the layer that came with
// the event and, for the character and the boss, by the sample they published; while the boss is shown
// its own music plays. The player's music and effect switches
// are kept in the settings file; while one is off, nothing of it is posted.
class AudioManager : public AudioMaster {
public:
    game::WorldData* WorldData = nullptr;
    SOBossData* BossData = nullptr;
    SOPlayerData* PlayerData = nullptr;
    eng::SoundBankRef SoundBank;

    eng::SoundEventRef Music, Coin, BossCoin, Portal, UIButton, PlayButton;
    eng::SoundEventRef PlayerMoveUp, PlayerMoveDown, PlayerMoveNone, PlayerDeath, PlayerFootStep,
        PlayerAttack;
    eng::SoundEventRef BossLaugh, BossRoar, BossHit, FireBallLaunch, FireBallExplode, Beam;

    eng::SoundSwitchRef menuMusicSwitch, World1MusicSwitch, World2MusicSwitch, World3MusicSwitch,
        World4MusicSwitch, SandlandsMusicSwitch, bossMusicSwitch;
    eng::SoundSwitchRef FootStepStone, FootStepWood;

    float FadeIn = 1.0f;   // Time taken to fade in music
    float FadeOut = 1.0f;  // Time taken to fade out music

    eng::Ref<GameEventListener> MusicListener, SFXListener;

    bool isSFX = true;
    bool isMusicPlaying = false;
    bool isPMoveUpPlay = false;
    bool isDeathPlayed = false;  // this death's sound is posted
    bool isPMoveDownPlay = false;
    bool fireBallState = true;
    uint32_t musicGroupID = 0;
    uint32_t footStepGroupID = 0;

    void Awake() override;

    void MusicPlay();
    void MusicPause();
    void MusicResume();
    void MusicStop();
    void ToggleMusicState();
    void SetCurrentMusic();
    void PlaySFX();
    void RunPlayerSFX();
    void RunBossSFX();
    void RunFireBallSFX();
    void RunBeamSFX();
    void PlayFootSteps();
    void FootStepsSwitch();
    void ToggleSFX();
    void ToggleFireBallState();
    // The player's switches, as the pause menu shows them.
    bool IsMusicOn() const { return musicOn; }
    bool IsSfxOn() const { return isSFX; }

private:
    void Post(const eng::SoundEventRef& e);
    const eng::SoundSwitchRef& WorldMusic(int world) const;
    void PostMusic();
    void StoreSettings();
    void CheckReferences();

    bool musicOn = true;       // the player's music switch
    bool musicPosted = false;  // the music event has been posted once
};

}  // namespace game
