/*
 * Runs the boss's visit from entrance to defeat. TriggerBossSequence starts a timed entrance that
 * shakes the camera, shows the boss and hands over to the move sequence manager; a hit from the
 * attack area pauses that manager, plays the death and raises the defeat event when the
 * animation's length has passed. Positions, the active state and the sound sample go into
 * BossData, where the attack sequence and the audio manager read them.
 */
#include "game/boss/Boss.h"

#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "game/boss/BossAnimations.h"
#include "game/boss/MoveSequenceManager.h"
#include "game/boss/SOBossData.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/core/GameStats.h"
#include "game/scenery/Game_Camera_Controller.h"

namespace game {

void Boss::Awake() {
    forceEnd = false;
    anim = gameObject()->GetComponentInChildren<eng::Animator>(true);
    moveSequenceManager = gameObject()->GetComponent<MoveSequenceManager>();
    circle = gameObject()->GetComponent<eng::CircleCollider2D>();
    // A missing part is logged but does not stop the boss: the height becomes 0, and the manager
    // is tested before each use.
    if (!circle || !moveSequenceManager)
        eng::Log::Error("ERROR: Boss on " + gameObject()->name() +
                        " needs a circle collider and a move sequence manager beside it.");
    if (BossData) BossData->SetBossHeight(circle ? circle->radius : 0.0f);
    SetCameraWidth(scene() ? eng::Camera::Main(*scene()) : nullptr);
}

void Boss::Raise(const char* eventName, int layer) {
    if (!EventManager) return;
    // A negative layer stands for none and selects the overload without a layer.
    if (layer < 0)
        EventManager->RaiseGameEvent(eventName);
    else
        EventManager->RaiseGameEvent(eventName, layer);
}

void Boss::TriggerBossSequence() {
    // Counted at the trigger, so an entrance that is called off during its wait still counts as an
    // encounter.
    if (GameStats) GameStats->IncrementBossEncounters();
    StartSequence(StartBossSequence());
}

eng::Sequence Boss::StartBossSequence() {
    // Both flags are rearmed at the start, so an earlier cancellation does not carry over; what
    // counts is their value after the two-second wait.
    forceEnd = false;
    shouldBossSpawn = true;
    if (Game_Camera_Controller* cam = GameCamera) cam->ShakeCamera(2.0f, 1.5f);
    co_await eng::WaitSeconds{2.0f};
    // The two exits differ: with shouldBossSpawn false the boss is never shown, while forceEnd
    // leaves it shown but does not start its moves.
    if (!shouldBossSpawn) co_return;
    if (eng::GameObject* shown = BossObject) shown->SetActive(true);
    // Looked up again now that the boss object is active, so the length below comes from the
    // animator of the boss on show.
    anim = gameObject()->GetComponentInChildren<eng::Animator>();
    if (forceEnd) co_return;
    const float length = CurrentStateLength();
    char line[64];
    std::snprintf(line, sizeof line, "Boss : ENTER CLIP LENGTH - %f", static_cast<double>(length));
    eng::Log::Info(line);
    // The manager is given the length of the entrance clip to wait, or 0 when there is no
    // animator.
    if (moveSequenceManager) moveSequenceManager->WaitForTime(length);
}

float Boss::CurrentStateLength() const {
    return anim ? anim->GetCurrentStateLength() : 0.0f;
}

void Boss::ResetBossSequence() {
    transform().SetPosition({0, 0, 0});
    if (eng::GameObject* shown = BossObject) shown->SetActive(false);
}

void Boss::PlayerDefeated() {
    // The sample has to be in place before the raise, because AudioManager::RunBossSFX reads it to
    // choose the sound. The object's layer goes along so that the boss branch is picked.
    if (BossData) BossData->currentBossSample = SOBossData::BossSampleType::laugh;
    Raise(EventConstants::PLAY_SFX_EVENT_NAME, gameObject()->layer());
    Raise(EventConstants::BOSS_RESET_ATTACK_SEQUENCE_EVENT_NAME);
    if (moveSequenceManager) moveSequenceManager->PauseSequenceManager(true);
}

void Boss::SetBossActive(bool state) {
    // AudioManager::SetCurrentMusic reads this state, so the boss music follows at its next call,
    // not from this line alone.
    if (BossData) BossData->SetIsActive(state);
}

void Boss::UpdateHandPosition() {
    if (BossData && HandPosition) BossData->SetBossHandPosition(HandPosition->transform().position().xy());
}

void Boss::UpdateChestPosition() {
    if (BossData && ChestPosition) BossData->SetBossChestPosition(ChestPosition->transform().position().xy());
}

void Boss::SetCameraWidth(eng::Camera* camera) {
    if (!camera) {
        eng::Log::Error("ERROR: Boss found no main camera; it stays where it is.");
        return;
    }
    // Twice the aspect times the orthographic size, which is half the view's height: aspect 1.5
    // and size 5 give a width of 15. Awake measures it once, so a later change of zoom or aspect
    // needs another call.
    cameraWidth = (camera->aspect() + camera->aspect()) * camera->orthographicSize;
}

float Boss::GetCameraRightX() const {
    eng::Camera* cam = scene() ? eng::Camera::Main(*scene()) : nullptr;
    const float x = cam ? cam->gameObject()->transform().position().x : 0.0f;
    // The camera's x is read afresh on each call, so the edge follows a moving camera: at x = 10
    // with width 15 it lies at 17.5. Without a camera x counts as 0.
    return x + cameraWidth * 0.5f;
}

void Boss::SetBossPosition() {
    const eng::Vec3 p = transform().position();
    // Only x changes; the height and depth of the boss are kept.
    transform().SetPosition({GetCameraRightX(), p.y, p.z});
}

void Boss::OnTriggerEnter2D(const eng::Contact2D& contact) {
    // Contacts with other layers are ignored; only the attack area can defeat the boss.
    if (contact.otherLayer != ATTACK_AREA_LAYER) return;
    // The kill counts at the hit, while the defeat event waits for the death animation to end.
    if (GameStats) GameStats->IncrementBossKills();
    if (moveSequenceManager) moveSequenceManager->Pause();
    Raise(EventConstants::BOSS_RESET_ATTACK_SEQUENCE_EVENT_NAME);
    if (auto* animations = gameObject()->GetComponentInChildren<BossAnimations>())
        animations->PlayDeathAnimation();
    // The death pose is taken at once, so its length (not the pose it left) sets the wait.
    if (anim) anim->Evaluate();
    defeatHandle = StartSequence(WaitToDefeatBoss(CurrentStateLength()));
}

eng::Sequence Boss::WaitToDefeatBoss(float length) {
    co_await eng::WaitSeconds{length};
    // Cleared before the raise, so whatever the defeat event sets off finds no wait pending.
    defeatHandle = {};
    Raise(EventConstants::BOSS_DEFEAT_EVENT_NAME);
}

ENG_REFLECT {
    eng::Reflect<Boss>("Boss")
        .Field("EventManager", &Boss::EventManager)
        .Field("GameCamera", &Boss::GameCamera)
        .Field("GameStats", &Boss::GameStats)
        .Field("BossObject", &Boss::BossObject)
        .Field("HandPosition", &Boss::HandPosition)
        .Field("ChestPosition", &Boss::ChestPosition)
        .Field("BossData", &Boss::BossData)
        .Op("TriggerBossSequence", &Boss::TriggerBossSequence)
        .Op("ResetBossSequence", &Boss::ResetBossSequence)
        .Op("ForceEnd", &Boss::ForceEnd)
        .Op("SetBossSpawnState", &Boss::SetBossSpawnState)
        .Op("PlayerDefeated", &Boss::PlayerDefeated)
        .Op("SetBossActive", &Boss::SetBossActive)
        .Op("UpdateHandPosition", &Boss::UpdateHandPosition)
        .Op("UpdateChestPosition", &Boss::UpdateChestPosition)
        .Op("SetBossPosition", &Boss::SetBossPosition);
}

}  // namespace game
