#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
template <class S>
class StructFields;
class AnimationClip;
class ClipPlayer;
class ParticleSystem;
}  // namespace eng

namespace game {

class PersistentStats;
class PlayerMovement;
class Player_Animations;

// How the character looks from moment to moment: picks the clip its movement calls for (running on the
// floor, thrusting up, diving, falling, a short landing, dying in the air or on the floor, striking out
// while its attack winds up), in the worn skin's set, and plays the effects that go with it: the thrust's
// flame while rising, dust on landing and a burst when a death starts. It only reads the movement and the
// attack state; it never changes them.
class RunnerLook : public eng::Component {
public:
    // One skin's clips; a missing one falls back to the run.
    struct ClipSet {
        eng::AnimationClip* run = nullptr;
        eng::AnimationClip* boost = nullptr;
        eng::AnimationClip* dive = nullptr;
        eng::AnimationClip* fall = nullptr;
        eng::AnimationClip* land = nullptr;
        eng::AnimationClip* dieAir = nullptr;
        eng::AnimationClip* dieGround = nullptr;
        eng::AnimationClip* attack = nullptr;
        static void Describe(eng::StructFields<ClipSet>& f);
    };
    enum class Pose { Run, Boost, Dive, Fall, Land, DieAir, DieGround, Attack };

    // Configured.
    PersistentStats* PStats = nullptr;  // its worn skin picks the set; absent: the default set
    ClipSet Default;
    ClipSet Zombie;
    eng::Ref<eng::ParticleSystem> Thrust;
    eng::Ref<eng::ParticleSystem> Dust;
    eng::Ref<eng::ParticleSystem> DeathBurst;
    float minAirTimeForLanding = 0.2f;  // seconds in the air before touching down shows the landing

    void Awake() override;
    void Update() override;

    Pose pose() const { return pose_; }

private:
    Pose Choose();
    const ClipSet& Worn() const;
    static eng::AnimationClip* ClipFor(const ClipSet& set, Pose pose);

    PlayerMovement* movement_ = nullptr;
    Player_Animations* animations_ = nullptr;  // optional: its attack state shows the strike
    eng::ClipPlayer* player_ = nullptr;
    Pose pose_ = Pose::Run;
    bool wasGrounded_ = true;
    bool wasDead_ = false;
    float airTime_ = 0;
    float landLeft_ = 0;
};

}  // namespace game
