/*
 * Turns the movement's state into one pose per frame and plays that pose's clip. Update asks
 * Choose for the pose, switches the thrust flame to match, then looks the clip up in the worn
 * skin's set. Choose also fires the one-shot dust and death effects by comparing this frame with
 * the last, so it must run once per frame.
 */
#include "game/player/RunnerLook.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Reflect.h"
#include "game/player/PlayerMovement.h"
#include "game/player/Player_Animations.h"
#include "game/progress/PersistentStats.h"
#include "game/progress/SkinData.h"

namespace game {

void RunnerLook::ClipSet::Describe(eng::StructFields<ClipSet>& f) {
    f.Field("run", &ClipSet::run)
        .Field("boost", &ClipSet::boost)
        .Field("dive", &ClipSet::dive)
        .Field("fall", &ClipSet::fall)
        .Field("land", &ClipSet::land)
        .Field("dieAir", &ClipSet::dieAir)
        .Field("dieGround", &ClipSet::dieGround)
        .Field("attack", &ClipSet::attack);
}

void RunnerLook::Awake() {
    movement_ = gameObject()->GetComponent<PlayerMovement>();
    player_ = gameObject()->GetComponent<eng::ClipPlayer>();
    animations_ = gameObject()->GetComponent<Player_Animations>();
    // Without either of these Update returns at once; a missing Player_Animations merely means the
    // attack pose is not shown.
    if (!movement_ || !player_)
        eng::Log::Error("ERROR: RunnerLook on '" + gameObject()->name() +
                        "' needs a PlayerMovement and a ClipPlayer on its object; it shows nothing.");
}

// The Zombie set counts only if it has a run clip, since run is what its missing clips fall back
// to.
const RunnerLook::ClipSet& RunnerLook::Worn() const {
    const SkinData* skin = PStats ? PStats->EquippedSkin : nullptr;
    return skin && skin->CurrentSkin == SkinType::Zombie && Zombie.run ? Zombie : Default;
}

eng::AnimationClip* RunnerLook::ClipFor(const ClipSet& set, Pose pose) {
    eng::AnimationClip* clip = nullptr;
    switch (pose) {
        case Pose::Run:
            clip = set.run;
            break;
        case Pose::Boost:
            clip = set.boost;
            break;
        case Pose::Dive:
            clip = set.dive;
            break;
        case Pose::Fall:
            clip = set.fall;
            break;
        case Pose::Land:
            clip = set.land;
            break;
        case Pose::DieAir:
            clip = set.dieAir;
            break;
        case Pose::DieGround:
            clip = set.dieGround;
            break;
        case Pose::Attack:
            clip = set.attack;
            break;
    }
    return clip ? clip : set.run;
}

// Picks the pose by priority: death, then attack, then ground or air. The remembered state is
// updated before the first return, so edges are still tracked while dead or attacking.
RunnerLook::Pose RunnerLook::Choose() {
    const float dt = eng::Time::deltaTime();
    const bool grounded = movement_->IsGrounded();
    const bool dead = movement_->deathActive();
    if (dead && !wasDead_)
        if (eng::ParticleSystem* burst = DeathBurst) burst->Play();
    // Follows the current state in both directions, so the burst can play again at the next death
    // after a revival.
    wasDead_ = dead;

    // Must read airTime_ and wasGrounded_ before the lines below overwrite them. With a minimum of
    // 0.2, touching down after 0.25 seconds counts as a landing, after 0.1 it does not.
    const bool touchedDown = grounded && !wasGrounded_ && airTime_ >= minAirTimeForLanding;
    airTime_ = grounded ? 0 : airTime_ + dt;
    wasGrounded_ = grounded;
    if (touchedDown)
        if (eng::ParticleSystem* dust = Dust) dust->Play();

    if (dead) return grounded ? Pose::DieGround : Pose::DieAir;
    if (animations_ && animations_->IsAttackState()) return Pose::Attack;
    if (grounded) {
        // The landing lasts as long as its clip, and the touchdown frame already uses up time: a
        // clip of 0.375 with frames of 0.125 shows Land for two frames and Run on the third.
        // Without a land clip the run follows directly.
        if (touchedDown) landLeft_ = Worn().land ? static_cast<float>(Worn().land->length()) : 0;
        landLeft_ -= dt;
        // Thrust from the floor lifts off at once; otherwise the landing plays out, then the run.
        if (movement_->CurrentInput == InputDetection::left) return Pose::Boost;
        return landLeft_ > 0 ? Pose::Land : Pose::Run;
    }
    // Leaving the floor drops the rest of a landing, so a hop too short to count as a new one does
    // not resume it.
    landLeft_ = 0;
    switch (movement_->CurrentInput) {
        case InputDetection::left:
            return Pose::Boost;
        case InputDetection::right:
            return Pose::Dive;
        case InputDetection::none:
            break;
    }
    return Pose::Fall;  // coasting, up or down, with the thrust off
}

void RunnerLook::Update() {
    if (!movement_ || !player_) return;
    const Pose next = Choose();
    const bool thrusting = next == Pose::Boost;
    // Played or stopped just when the state differs, so a burning flame is not restarted every
    // frame.
    if (eng::ParticleSystem* thrust = Thrust) {
        if (thrusting && !thrust->isPlaying()) thrust->Play();
        if (!thrusting && thrust->isPlaying()) thrust->Stop();
    }
    pose_ = next;
    player_->Play(ClipFor(Worn(), pose_));
}

ENG_REFLECT {
    eng::Reflect<RunnerLook>("RunnerLook")
        .Field("PStats", &RunnerLook::PStats)
        .Field("Default", &RunnerLook::Default)
        .Field("Zombie", &RunnerLook::Zombie)
        .Field("Thrust", &RunnerLook::Thrust)
        .Field("Dust", &RunnerLook::Dust)
        .Field("DeathBurst", &RunnerLook::DeathBurst)
        .Field("minAirTimeForLanding", &RunnerLook::minAirTimeForLanding);
}

}  // namespace game
