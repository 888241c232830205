/*
 * Declares the boss's root component, which repositions the boss in every late update and takes
 * calls that start, reset, defeat or switch it. Its longer actions are engine sequences that run
 * over several frames, and the flags and the defeat handle below carry their state between calls.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class Camera;
class CircleCollider2D;
class GameObject;
}  // namespace eng

namespace game {

class EventManager;
class GameStats;
class Game_Camera_Controller;
class MoveSequenceManager;
class SOBossData;

// The boss's root: pinned to the right edge of the view, it enters with a shake and its entry clip,
// and falls to the character's attack area.
class Boss : public eng::Component {
public:
    static constexpr int ATTACK_AREA_LAYER = 13;

    // Configured.
    game::EventManager* EventManager = nullptr;
    eng::Ref<Game_Camera_Controller> GameCamera;
    game::GameStats* GameStats = nullptr;
    eng::Ref<eng::GameObject> BossObject;
    eng::Ref<eng::GameObject> HandPosition;
    eng::Ref<eng::GameObject> ChestPosition;
    SOBossData* BossData = nullptr;

    void Awake() override;
    void LateUpdate() override { SetBossPosition(); }
    void OnTriggerEnter2D(const eng::Contact2D& contact) override;

    void TriggerBossSequence();
    void ResetBossSequence();
    // Only records the request: nothing stops here, so code that reads forceEnd has to act on it.
    void ForceEnd() { forceEnd = true; }
    void SetBossSpawnState(bool state) { shouldBossSpawn = state; }
    void PlayerDefeated();
    void SetBossActive(bool state);
    void UpdateHandPosition();
    void UpdateChestPosition();
    void SetCameraWidth(eng::Camera* camera);
    float GetCameraRightX() const;
    void SetBossPosition();

    float GetCameraWidth() const { return cameraWidth; }
    // Dying is read from the handle rather than a flag of its own, so it holds exactly as long as
    // defeatHandle is non-empty.
    bool IsDying() const { return static_cast<bool>(defeatHandle); }

private:
    eng::Sequence StartBossSequence();
    eng::Sequence WaitToDefeatBoss(float length);
    void Raise(const char* eventName, int layer = -1);
    float CurrentStateLength() const;

    eng::CircleCollider2D* circle = nullptr;
    MoveSequenceManager* moveSequenceManager = nullptr;
    eng::Animator* anim = nullptr;
    // Starts at 0, so GetCameraWidth returns 0 until a width is stored.
    float cameraWidth = 0;
    eng::SequenceHandle defeatHandle;
    bool forceEnd = false;
    bool shouldBossSpawn = false;
};

}  // namespace game
