#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/input/ProgrammaticInputSource.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/EventManager.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerMovement.h"
#include "game/player/Player_Animations.h"
#include "game/player/RunnerLook.h"
#include "game/progress/PersistentStats.h"
#include "game/progress/SkinData.h"
#include "tests/support/ShippedGame.h"

using Hold = eng::ProgrammaticInputSource::Hold;
using Pose = game::RunnerLook::Pose;

namespace {

// The shipped game scene, steered by scripted touches at 60 frames per second.
struct LookRun : testsupport::ShippedGame {
    eng::ProgrammaticInputSource* input = nullptr;
    game::PlayerMovement* player = nullptr;
    game::RunnerLook* look = nullptr;
    eng::SpriteRenderer* sprite = nullptr;

    LookRun() {
        input = &eng::ProgrammaticInputSource::Install(scene);
        LoadScene();
        player = scene.FindObjectOfType<game::PlayerMovement>();
        look = scene.FindObjectOfType<game::RunnerLook>();
        sprite = player ? player->gameObject()->GetComponent<eng::SpriteRenderer>() : nullptr;
    }
    void Start() {
        Run(0.3f);
        input->SetKey(eng::Key::Space, true);
        Run(0.05f);
        input->SetKey(eng::Key::Space, false);
        Run(0.1f);
    }
    // The region the character shows, e.g. "runner_run_3".
    std::string Region() const { return sprite && sprite->sprite ? sprite->sprite->region : ""; }
    eng::ParticleSystem* Effect(const char* child) {
        eng::GameObject* o = scene.Find(std::string("/Player/") + child);
        return o ? o->GetComponent<eng::ParticleSystem>() : nullptr;
    }
};

}  // namespace

TEST(RunnerLookScene, TheCharacterShowsWhatItDoesWithItsEffects) {
    LookRun run;
    ASSERT_NE(run.player, nullptr);
    ASSERT_NE(run.look, nullptr);
    ASSERT_NE(run.sprite, nullptr);
    eng::ParticleSystem* thrust = run.Effect("Thrust");
    eng::ParticleSystem* dust = run.Effect("Dust");
    eng::ParticleSystem* burst = run.Effect("DeathBurst");
    ASSERT_TRUE(thrust && dust && burst);
    eng::LogCapture log;
    run.Start();

    // On the floor it runs, and the stride moves on.
    EXPECT_EQ(run.look->pose(), Pose::Run);
    const std::string first = run.Region();
    EXPECT_EQ(first.rfind("runner_run_", 0), 0u) << first;
    run.Run(0.1f);
    EXPECT_NE(run.Region(), first);
    EXPECT_FALSE(thrust->isPlaying());

    // Holding thrust lifts off with the flame on; letting go coasts with it off.
    run.input->SetHold(Hold::Left);
    run.Run(0.3f);
    EXPECT_EQ(run.look->pose(), Pose::Boost);
    EXPECT_EQ(run.Region().rfind("runner_boost_", 0), 0u) << run.Region();
    EXPECT_TRUE(thrust->isPlaying());
    EXPECT_GT(thrust->aliveCount(), 0);
    run.input->SetHold(Hold::None);
    run.Run(0.05f);
    EXPECT_EQ(run.look->pose(), Pose::Fall);
    EXPECT_EQ(run.Region(), "runner_fall");
    EXPECT_FALSE(thrust->isPlaying());

    // Diving, then touching down: the landing shows with a puff of dust, then the run goes on.
    run.input->SetHold(Hold::Right);
    run.Run(0.05f);
    EXPECT_EQ(run.look->pose(), Pose::Dive);
    EXPECT_EQ(run.Region(), "runner_dive");
    ASSERT_TRUE(run.RunUntil(3, [&] { return run.player->IsGrounded(); }));
    run.input->SetHold(Hold::None);
    run.Run(1.0f / 60);
    EXPECT_EQ(run.look->pose(), Pose::Land);
    EXPECT_GT(dust->aliveCount(), 0);
    run.Run(0.3f);
    EXPECT_EQ(run.look->pose(), Pose::Run);

    // The worn skin changes the set; a death on the floor shows its pose with a burst.
    auto* stats = run.assets.Find<game::PersistentStats>("PersistentStats");
    auto* zombie = run.assets.Find<game::SkinData>("ZombieSkin");
    ASSERT_TRUE(stats && zombie);
    stats->EquippedSkin = zombie;
    run.Run(0.05f);
    EXPECT_EQ(run.Region().rfind("zombie_run_", 0), 0u) << run.Region();
    run.player->DeathMovementOverTime();
    run.Run(0.05f);
    EXPECT_EQ(run.look->pose(), Pose::DieGround);
    EXPECT_EQ(run.Region(), "zombie_die_ground");
    EXPECT_GT(burst->aliveCount(), 0);
    stats->EquippedSkin = nullptr;
    EXPECT_EQ(log.ErrorCount(), 0);
}

// The character's state machine follows the run: idle on the title (so no footsteps), running, boosting
// and falling once started, striking while a full meter's attack winds up, dead where it fell, and
// back on its feet after a restart. The worn skin swaps its controller and its flame colours.
TEST(RunnerLookScene, TheStateMachineFollowsTheRunAndShowsTheAttack) {
    LookRun run;  // wearing a skin saves, into the harness's own folder
    auto* looks = run.scene.FindObjectOfType<game::Player_Animations>();
    ASSERT_NE(looks, nullptr);
    game::EventManager* events = run.events();
    ASSERT_NE(events, nullptr);
    eng::LogCapture log;
    run.Run(0.3f);
    eng::Animator* anim = looks->GetAnimator();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");

    eng::ParticleSystem* thrust = run.Effect("Thrust");
    ASSERT_FALSE(thrust->startGradient.empty());
    EXPECT_EQ(thrust->startGradient.front(), looks->DefaultFireColors.front());  // no skin worn

    run.Start();
    ASSERT_TRUE(run.RunUntil(2, [&] { return anim->IsInState("Running"); })) << anim->CurrentStateName();
    // Diving on the floor: the dive is asked for, but its flame stays off until the character is up.
    eng::ParticleSystem* dive = run.Effect("DiveThrust");
    ASSERT_NE(dive, nullptr);
    run.input->SetHold(Hold::Right);
    run.Run(0.2f);
    EXPECT_TRUE(anim->GetBool("IsBoostingDown"));
    EXPECT_FALSE(dive->isPlaying());
    run.input->SetHold(Hold::Left);
    run.Run(0.3f);
    EXPECT_EQ(anim->CurrentStateName(), "BoostingUp");
    run.input->SetHold(Hold::Right);
    run.Run(0.05f);
    EXPECT_EQ(anim->CurrentStateName(), "BoostingDown");
    EXPECT_TRUE(dive->isPlaying());
    run.input->SetHold(Hold::None);
    run.Run(0.1f);
    EXPECT_EQ(anim->CurrentStateName(), "Falling");
    EXPECT_FALSE(dive->isPlaying());

    // A full meter: the character strikes until its attack area starts to grow.
    events->RaiseGameEvent("OnChargeMeterFilled");
    run.Run(0.1f);
    EXPECT_EQ(anim->CurrentStateName(), "Attacking");
    EXPECT_EQ(run.look->pose(), Pose::Attack);
    EXPECT_EQ(run.Region(), "runner_attack");
    run.input->SetHold(Hold::Left);
    run.Run(0.2f);
    EXPECT_TRUE(anim->GetBool("IsBoostingUp"));
    EXPECT_FALSE(thrust->isPlaying()) << "no thrust flame while striking";
    run.input->SetHold(Hold::None);
    ASSERT_TRUE(run.RunUntil(6, [&] { return !looks->IsAttackState(); }));
    run.Run(0.1f);
    EXPECT_NE(run.look->pose(), Pose::Attack);
    EXPECT_FALSE(anim->IsInState("Attacking"));

    // A death on the floor lies down; a restart stands the character up and runs again.
    ASSERT_TRUE(run.RunUntil(4, [&] { return run.player->IsGrounded(); }));
    events->RaiseGameEvent("OnDeathStartEvent");
    run.Run(0.2f);
    EXPECT_TRUE(looks->IsDeathState());
    EXPECT_EQ(anim->CurrentStateName(), "DeadGrounded");
    run.input->SetHold(Hold::Left);
    run.Run(0.1f);
    EXPECT_FALSE(anim->GetBool("IsBoostingUp")) << "the dead do not boost";
    run.input->SetHold(Hold::None);
    events->RaiseGameEvent("RestartClickEvent");
    run.Run(0.1f);
    EXPECT_FALSE(looks->IsDeathState());
    EXPECT_FALSE(anim->GetBool("IsDeadGrounded"));
    looks->SetDeathState();
    looks->SetDeathState();
    EXPECT_FALSE(looks->IsDeathState());

    // An input the character does not know changes nothing and says so.
    auto* input = run.player->gameObject()->GetComponent<game::PlayerInput>();
    ASSERT_NE(input, nullptr);
    const bool up = anim->GetBool("IsBoostingUp");
    input->CurrentInput = static_cast<game::InputDetection>(7);
    looks->Update();
    EXPECT_TRUE(log.Has("Invalid InputDetection found!"));
    EXPECT_EQ(anim->GetBool("IsBoostingUp"), up);

    // The zombie skin brings its own controller and its green flame; taking it off restores the default.
    auto* zombie = run.assets.Find<game::SkinData>("ZombieSkin");
    ASSERT_NE(zombie, nullptr);
    zombie->EquipBehavior();
    EXPECT_EQ(anim->GetController(), zombie->CurrentAnimator);
    ASSERT_FALSE(thrust->startGradient.empty());
    EXPECT_EQ(thrust->startGradient.front(), zombie->FireParticleColors.front());
    zombie->EquipBehavior();
    EXPECT_EQ(anim->GetController()->name(), "RunnerAnimator");
    EXPECT_EQ(log.ErrorCount(), 1);  // the unknown input
}

// The character's box follows its pose: upright while alive, a small ball when it dies in the air, lying
// on its side once it has come down dead, and upright again after a restart or a quit. The shipped box is
// square, so a standing one shows the turn.
TEST(RunnerLookScene, TheCollidersShapeFollowsTheDeathPose) {
    LookRun run;
    auto* looks = run.scene.FindObjectOfType<game::Player_Animations>();
    ASSERT_NE(looks, nullptr);
    auto* box = looks->gameObject()->GetComponent<eng::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    const eng::Vec2 standing{0.8f, 1.0f}, lying{1.0f, 0.8f}, ball{0.7f, 0.7f};
    box->SetSize(standing);
    game::EventManager* events = run.events();
    run.Start();
    eng::Animator* anim = looks->GetAnimator();
    ASSERT_TRUE(run.RunUntil(2, [&] { return anim->IsInState("Running"); }));
    EXPECT_EQ(box->size, standing);

    for (const char* back : {"RestartClickEvent", "QuitClickEvent"}) {
        SCOPED_TRACE(back);
        run.input->SetHold(Hold::Left);
        ASSERT_TRUE(run.RunUntil(2, [&] { return !run.player->IsGrounded(); }));
        run.Run(0.3f);
        run.input->SetHold(Hold::None);
        events->RaiseGameEvent("OnDeathStartEvent");
        ASSERT_TRUE(run.RunUntil(0.5f, [&] { return anim->IsInState("DeadAir"); }));
        run.Frames(1);
        EXPECT_EQ(box->size, ball);
        ASSERT_TRUE(run.RunUntil(4, [&] { return anim->IsInState("DeadGrounded"); }));
        run.Frames(1);
        EXPECT_EQ(box->size, lying);
        events->RaiseGameEvent(back);
        run.Frames(1);
        EXPECT_EQ(box->size, standing);
        if (std::string(back) == "RestartClickEvent") {
            ASSERT_TRUE(run.RunUntil(3, [&] { return anim->IsInState("Running"); }));
        }
    }
}
