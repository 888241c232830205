/*
 * Measures how far the tracked object has moved in x since Start and drives the events that depend
 * on it. Each frame the distance is refreshed first, because the best-distance, boss and portal
 * steps all read DistanceTraveled. A boss death recorded through RecordBossDeath sets a target
 * distance, and the portal is placed once that is reached. The run's figures go to Stats, the best
 * distance to PStats.
 */
#include "game/course/DistanceTracker.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvent.h"
#include "game/core/GameStats.h"
#include "game/player/PlayerHorizontalMovement.h"
#include "game/progress/PersistentStats.h"
#include "game/scenery/CameraHelper.h"

namespace game {

void DistanceTracker::Raise(GameEvent* channel, const char* eventName) {
    if (channel)
        channel->Raise();
    else if (gameEventManager)
        gameEventManager->RaiseGameEvent(eventName);
}

void DistanceTracker::Start() {
    if (portalObject) portalStartPos = portalObject->transform().position();
    playerMovement = gameObject()->GetComponent<PlayerHorizontalMovement>();
    objectToTrack = &transform();
    // Distances are relative to this x: starting at 12 and standing at 112 gives 100.
    startPos = objectToTrack->position().x;
    if (playerMovement) playerMovement->ResetHorizontalCurve();
    if (gameEventManager) {
        // Looked up once here; while a channel is null, Raise falls back to raising by name.
        distanceUpdateEvent = gameEventManager->GetGameEvent(EventConstants::DISTANCE_UPDATE_EVENT_NAME);
        bestDistanceUpdateEvent =
            gameEventManager->GetGameEvent(EventConstants::BEST_DISTANCE_UPDATE_EVENT_NAME);
    }
    eng::Log::Info("DISTANCE TRACKER : start at x " + std::to_string(startPos));
    if (!Stats || !PStats || !gameEventManager)
        eng::Log::Error("ERROR: DistanceTracker is missing its stats or events");
}

void DistanceTracker::Update() {
    // The steps below use both objects without checking them again.
    if (!Stats || !PStats) return;
    UpdateDistance();
    // At or beyond the old best this holds on every frame, so the best-distance event repeats for
    // as long as the record is being extended.
    if (DistanceTraveled >= static_cast<float>(PStats->GetBestDistance())) UpdateBestDistance();
    BossDistanceCheck();
    TrySpawnBossPortal();
}

void DistanceTracker::UpdateDistance() {
    timeToNext100 += eng::Time::deltaTime();
    DistanceTraveled = objectToTrack->position().x - startPos;
    // 149.8 becomes 149 and -0.6 becomes 0, so Stats receives whole units while DistanceTraveled
    // keeps the fraction.
    const int n = static_cast<int>(DistanceTraveled);  // toward zero
    // A multiple of 50 lasts a whole unit: from 100.0 until just before 101 each frame resets the
    // timer and the curve.
    if (n % 50 == 0) {
        timeToNext100 = 0;
        if (playerMovement) {
            playerMovement->ResetHorizontalCurve();
            if (DistanceTraveled == 250.0f) playerMovement->TimeToIncrease = 2;
        }
    }
    Stats->UpdateDistance(n);
    Raise(distanceUpdateEvent, EventConstants::DISTANCE_UPDATE_EVENT_NAME);
}

void DistanceTracker::UpdateBestDistance() {
    PStats->SetBestDistance(static_cast<int>(DistanceTraveled));
    Raise(bestDistanceUpdateEvent, EventConstants::BEST_DISTANCE_UPDATE_EVENT_NAME);
}

void DistanceTracker::BossDistanceCheck() {
    // With a boss distance of 500 and a hold set at 620, nothing happens until the distance drops
    // below 500; then the hold ends and reaching 500 counts again.
    if (bossCheckHeld) {
        if (DistanceTraveled >= Stats->GetBossSpawnDistance()) return;
        bossCheckHeld = false;
    }
    if (DistanceTraveled >= Stats->GetBossSpawnDistance() && !Stats->GetBossEncounterCheck()) {
        // Set before the raise and tested above, so the boss is announced once until the flag is
        // cleared.
        Stats->SetBossEncounterCheck(true);
        if (OnBossSpawnedEvent) OnBossSpawnedEvent->Raise();
    }
}

void DistanceTracker::TrySpawnBossPortal() {
    // The portal waits for a recorded boss death and for the target distance.
    if (!bossKilled || DistanceTraveled < targetDist || !portalObject) return;
    portalObject->SetActive(true);
    float halfWidth = 0;
    if (auto* box = portalObject->GetComponent<eng::BoxCollider2D>()) halfWidth = box->bounds().extents.x;
    eng::Vec3 p = portalObject->transform().position();
    // Puts the portal just outside the view: with the camera's right edge at 30 and a half width
    // of 2, x becomes 32. Without a camera it keeps its own x; y and z stay as they are in both
    // cases.
    if (eng::Camera* cam = scene() ? eng::Camera::Main(*scene()) : nullptr)
        p.x = CameraHelper::GetCameraRightX(cam) + halfWidth;
    portalObject->transform().SetPosition(p);
    // Clearing this makes each recorded death place one portal; otherwise it would be moved along
    // with the camera every frame.
    bossKilled = false;
    Stats->TryWorldChange();
}

void DistanceTracker::RecordBossDeath() {
    bossKilled = true;
    // A death at 510 with the default 40 sets the target to 550.
    targetDist = DistanceTraveled + DistFromBossDeathToPortal;
}

void DistanceTracker::ResetBossPortal() {
    // The position was stored in Start, so Start must have run before this. Clearing bossKilled
    // also drops a portal that is still due.
    if (portalObject) portalObject->transform().SetPosition(portalStartPos);
    bossKilled = false;
}

void DistanceTracker::UpdateBossStuff() {
    if (Stats) Stats->SetBossDistanceSpawn();
}

ENG_REFLECT {
    eng::Reflect<DistanceTracker>("DistanceTracker")
        .Field("DistFromBossDeathToPortal", &DistanceTracker::DistFromBossDeathToPortal)
        .Field("portalObject", &DistanceTracker::portalObject)
        .Field("Stats", &DistanceTracker::Stats)
        .Field("PStats", &DistanceTracker::PStats)
        .Field("OnBossSpawnedEvent", &DistanceTracker::OnBossSpawnedEvent)
        .Field("gameEventManager", &DistanceTracker::gameEventManager)
        .Op("UpdateDistance", &DistanceTracker::UpdateDistance)
        .Op("UpdateBestDistance", &DistanceTracker::UpdateBestDistance)
        .Op("BossDistanceCheck", &DistanceTracker::BossDistanceCheck)
        .Op("TrySpawnBossPortal", &DistanceTracker::TrySpawnBossPortal)
        .Op("RecordBossDeath", &DistanceTracker::RecordBossDeath)
        .Op("ResetBossPortal", &DistanceTracker::ResetBossPortal)
        .Op("UpdateBossStuff", &DistanceTracker::UpdateBossStuff)
        .Op("HoldBossCheck", &DistanceTracker::HoldBossCheck);
}

}  // namespace game
