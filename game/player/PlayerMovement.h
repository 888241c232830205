#pragma once
#include "engine/core/LayerMask.h"
#include "engine/physics/RayProbe.h"
#include "game/player/Lerper.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerSampleType.h"

namespace eng {
class RigidBody2D;
}

namespace game {

class EventManager;
class SOPlayerData;
class PlayerHorizontalMovement;
class PlayerVerticalUpMovement;
class PlayerVerticaDownMovement;

// The character's movement state: applies the input each physics step, broadcasts its position,
// announces movement sounds on change, and runs the death slow-down that ends in "DeathEvent".
class PlayerMovement : public PlayerInput {
public:
    EventManager* GameEventManager = nullptr;
    SOPlayerData* PlayerData = nullptr;
    eng::LayerMask GroundLayer;  // needed for the grounded check
    float rayCastExtend = 0;
    float TimeToCompleteDeath = 1;  // seconds for the forward speed to reach 0 in a death
    // Seconds after which a death ends even if the body never comes to rest (it fell where there is no
    // floor, or something keeps pushing it), so no death can hold the run forever.
    float DeathTimeOut = 10;
    float tick = 2.0f;

    void Start() override;
    void FixedUpdate() override;
    void OnEnable() override { isDeathActive = false; }
    void OnDisable() override { isDeathActive = false; }

    void MovementVertical();
    void RunLeftMoveCalls();
    void RunRightMoveCalls();
    void RunNoMoveCalls();
    bool IsGrounded() const;
    void TickCheck();
    void Pause();
    void ResetMovementToStart();
    void DelayResetMovementToStart();
    void SetDeathActiveState(bool state) { isDeathActive = state; }
    void DeathMovementOverTime();
    void DeathDeadStop();
    void DeathsequenceCancel();
    void ResetMoveAudio();
    void PlayDeathAudio();

    bool paused() const { return isPaused; }
    bool deathActive() const { return isDeathActive; }
    eng::Vec2 startPosition() const { return startPos; }
    eng::RigidBody2D* body() const { return rigid; }

private:
    eng::Sequence RunPlayerDeath(float time);
    eng::Sequence DelayReset();
    bool Ready() const;
    void StopForces();
    void Announce(PlayerSampleType sample);
    void Raise(std::string_view eventName);

    PlayerHorizontalMovement* horizontalMovement = nullptr;
    PlayerVerticalUpMovement* verticalUp = nullptr;
    PlayerVerticaDownMovement* verticalDown = nullptr;
    eng::RigidBody2D* rigid = nullptr;
    Lerper lerper;
    bool isPaused = false;
    bool isDeathActive = false;
    bool upAudioCalled = false;
    bool downAudioCalled = false;
    bool noneAudioCalled = false;
    eng::SequenceHandle runningSequence;
    eng::Vec2 startPos;
    float distToGround = 0;
    float startTick = 2.0f;
    // Asked every frame by the look and in every step of a dive: the probe answers from the surface the
    // character last stood on while that surface stays put.
    mutable eng::RayProbe groundProbe;
};

}  // namespace game
