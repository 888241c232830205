/*
 * Tests the animator's state machine by loading clips, controllers and a scene from JSON and
 * stepping the frame loop by fixed amounts. Each fixture test starts with the Boss controller in
 * Enter; it then sets parameters, ticks, and reads the state name, the sprite shown, or the
 * channels that count keyed calls. Some tests swap in the Plain or Order controller to check what
 * carries over and which transition wins. The last test loads broken machines and checks where the
 * loader reports the fault. Clip lengths and frame steps are chosen together, so changing either
 * shifts the expected states.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleService.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/DataError.h"
#include "engine/data/ProjectLoader.h"
#include "engine/platform/AllocCounter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/data/DataTestTypes.h"

using namespace eng;
using namespace datatest;

namespace {

// Clips: Enter 0.4 s once, Idle 0.2 s looping, Throw 0.5 s once with its release at frame 3 (0.3 s),
// Blink 0.05 s looping with a key at frame 1 (0.025 s): shorter than one long frame.
constexpr const char* kAssets = R"({"assets": [
  {"type": "AnimationClip", "name": "Enter", "atlas": "a", "frames": ["e0", "e1", "e2", "e3"], "frameRate": 10, "loop": false},
  {"type": "AnimationClip", "name": "Idle", "atlas": "a", "frames": ["i0", "i1"], "frameRate": 10, "loop": true},
  {"type": "AnimationClip", "name": "Throw", "atlas": "a", "frames": ["t0", "t1", "t2", "t3", "t4"], "frameRate": 10, "loop": false},
  {"type": "AnimationClip", "name": "Blink", "atlas": "a", "frames": ["b0", "b1"], "frameRate": 40, "loop": true},
  {"type": "AnimatorController", "name": "Boss", "machine": {
    "bools": ["isThrow", "isDead"], "triggers": ["Hit"], "defaultState": "Enter",
    "states": [
      {"name": "Enter", "clip": "@Enter", "keys": [{"frame": 2, "call": "Roar"}]},
      {"name": "Idle", "clip": "@Idle"},
      {"name": "Throw", "clip": "@Throw", "speed": 2, "keys": [{"frame": 3, "call": "Release"}]},
      {"name": "Blink", "clip": "@Blink", "keys": [{"frame": 1, "call": "Blinked"}]},
      {"name": "Dead"}
    ],
    "transitions": [
      {"from": "Any", "to": "Dead", "conditions": [{"parameter": "isDead"}]},
      {"from": "Any", "to": "Blink", "conditions": [{"parameter": "Hit"}]},
      {"from": "Enter", "to": "Idle", "hasExitTime": true, "exitTime": 1},
      {"from": "Idle", "to": "Throw", "conditions": [{"parameter": "isThrow"}]},
      {"from": "Throw", "to": "Idle", "conditions": [{"parameter": "isThrow", "value": false}], "hasExitTime": true, "exitTime": 1},
      {"from": "Blink", "to": "Idle", "hasExitTime": true, "exitTime": 3}
    ]}},
  {"type": "AnimatorController", "name": "Plain", "machine": {
    "bools": ["isThrow"], "states": [{"name": "Still", "clip": "@Idle"}]}},
  {"type": "AnimatorController", "name": "Order", "machine": {
    "bools": ["go", "jump", "late"], "defaultState": "A",
    "states": [{"name": "A", "clip": "@Idle"}, {"name": "B", "clip": "@Idle"}, {"name": "C", "clip": "@Idle"}],
    "transitions": [
      {"from": "B", "to": "A", "conditions": [{"parameter": "go"}]},
      {"from": "A", "to": "B", "conditions": [{"parameter": "go"}]},
      {"from": "A", "to": "C", "conditions": [{"parameter": "go"}]},
      {"from": "Any", "to": "C", "conditions": [{"parameter": "jump"}]},
      {"from": "C", "to": "B", "conditions": [{"parameter": "late"}]}
    ]}}
]})";

// Each keyed call raises a channel of its own, so a test can count how often a key fired with
// Count.
constexpr const char* kScene = R"({"objects": [{"name": "Boss", "components": [
  {"type": "SpriteRenderer"},
  {"type": "Animator", "controller": "@Boss", "keyedCalls": [
    {"call": "Roar", "response": [{"target": "@Roars", "call": "Raise"}]},
    {"call": "Release", "response": [{"target": "@Releases", "call": "Raise"}]},
    {"call": "Blinked", "response": [{"target": "@Blinks", "call": "Raise"}]}
  ]}
]}]})";

// Holds a freshly loaded project for each test. The scene is declared after the assets it refers
// to, so it is destroyed before them.
struct AnimatorFixture : testing::Test {
    DataDir dir;
    AssetDatabase assets;
    Scene scene;
    FrameLoop loop{scene};
    // Points into the scene, which owns the component.
    Animator* anim = nullptr;

    void SetUp() override {
        Time::Reset();
        dir.Write("assets/clips.json", kAssets);
        dir.Write("assets/counters.json", R"({"assets": [{"type": "DataTestChannel", "name": "Roars"},
            {"type": "DataTestChannel", "name": "Releases"}, {"type": "DataTestChannel", "name": "Blinks"}]})");
        dir.Write("scenes/s.json", kScene);
        // Assets go first because the scene names the controller and the channels by reference.
        ProjectLoader::LoadAssets(dir.path(), assets);
        assets.EnableAll();  // clips make their frame sprites when they load
        ProjectLoader::LoadScene(dir.path() / "scenes/s.json", scene, assets);
        anim = scene.FindByName("Boss")->GetComponent<Animator>();
    }
    // The clock is shared by the whole process, so it is put back for whichever test runs next.
    void TearDown() override { Time::Reset(); }
    int Count(const char* channel) { return assets.Find<DataTestChannel>(channel)->raised; }
    // Ticks whole frames until `seconds` is covered: 0.45 at the default 0.05 is nine ticks. The
    // small margin keeps rounding in the sum from adding a tenth.
    void Run(float seconds, float frame = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += frame) loop.Tick(frame);
    }
};

}  // namespace

// Walks one animator through the Boss machine. The steps build on each other: each starts in the
// state, and with the parameters, that the one before it left.
TEST_F(AnimatorFixture, TransitionsByParameterExitTimeAndAnyState) {
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->CurrentStateName(), "Enter");
    EXPECT_FLOAT_EQ(anim->GetCurrentStateLength(), 0.4f);
    struct Step {
        const char* label;
        std::function<void()> act;
        float seconds;
        const char* state;
        int releases;
    };
    // Times follow from the clips. Enter has 4 frames at 10 a second and leaves after 0.4 s, so
    // 0.3 s holds it and 0.15 s more passes the end. Throw runs at double speed, so its key at 0.3
    // s of clip time comes after 0.15 s. It plays once, so the count stays at 1 however long it
    // waits. Blink leaves after three passes of 0.05 s, and 0.1 s is only two.
    const Step steps[] = {
        {"the entry holds until its clip has played", [] {}, 0.3f, "Enter", 0},
        {"then the exit time moves it on", [] {}, 0.15f, "Idle", 0},
        {"a bool that no transition reads changes nothing", [&] { anim->SetBool("isDead", false); }, 0.1f,
         "Idle", 0},
        {"a bool starts the throw", [&] { anim->SetBool("isThrow", true); }, 0.05f, "Throw", 0},
        {"the release key fires part way", [] {}, 0.2f, "Throw", 1},
        {"the throw's end waits for its bool", [] {}, 0.5f, "Throw", 1},
        {"cleared, the throw returns to idle", [&] { anim->SetBool("isThrow", false); }, 0.05f, "Idle", 1},
        {"a trigger is taken once", [&] { anim->SetTrigger("Hit"); }, 0.05f, "Blink", 1},
        {"and consumed, so the state plays out", [] {}, 0.1f, "Blink", 1},
        {"any state reaches death", [&] { anim->SetBool("isDead", true); }, 0.05f, "Dead", 1},
        {"an any-state transition does not restart its own target", [] {}, 0.5f, "Dead", 1},
    };
    for (const Step& s : steps) {
        s.act();
        Run(s.seconds);
        EXPECT_EQ(anim->CurrentStateName(), s.state) << s.label;
        EXPECT_EQ(Count("Releases"), s.releases) << s.label;
    }
    // Entering Blink used the trigger up; had it stayed set, the machine could be sent to Blink
    // again.
    EXPECT_FALSE(anim->IsTriggerSet("Hit"));
    // Enter was played once, and its key at frame 2, 0.2 s in, fired in that pass.
    EXPECT_EQ(Count("Roars"), 1);
    EXPECT_FLOAT_EQ(anim->GetCurrentStateLength(), 0.0f);  // no clip
}

TEST_F(AnimatorFixture, StateLengthCountsItsSpeedAndTheRendererShowsItsFrames) {
    // Set while Enter is still playing, where no transition reads it. The value waits until Idle,
    // whose transition then takes it on the next frame.
    anim->SetBool("isThrow", true);
    Run(0.45f);  // Enter, then Idle, then Throw
    ASSERT_EQ(anim->CurrentStateName(), "Throw");
    EXPECT_FLOAT_EQ(anim->GetCurrentStateLength(), 0.25f);  // 0.5 s at twice the speed
    auto* r = scene.FindByName("Boss")->GetComponent<SpriteRenderer>();
    ASSERT_NE(r->sprite, nullptr);
    EXPECT_EQ(r->sprite->region.substr(0, 1), "t");
}

// Where nothing draws, the machine keeps its time, keys and transitions, and the renderer shows a state's
// first frame from when the state began; drawing again shows the frame played at once.
TEST_F(AnimatorFixture, WhereNothingDrawsTheRendererShowsEachStateAsItBegins) {
    // Turning simulation off on the particle service is how this test tells the animator that
    // nothing draws.
    scene.Service<ParticleService>().SetSimulating(false);
    auto* r = scene.FindByName("Boss")->GetComponent<SpriteRenderer>();
    Run(0.3f);
    EXPECT_EQ(anim->CurrentStateName(), "Enter");
    EXPECT_NEAR(anim->GetCurrentStateTime(), 0.3f, 1e-4f);
    EXPECT_EQ(Count("Roars"), 1);
    ASSERT_NE(r->sprite, nullptr);
    // With drawing on, 0.3 s at 10 frames a second would show e3; here the sprite stays on the
    // first frame although the state's time has moved on.
    EXPECT_EQ(r->sprite->region, "e0");
    Run(0.15f);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_EQ(r->sprite->region, "i0");
    scene.Service<ParticleService>().SetSimulating(true);
    // Idle began at 0.4 s and the total is now 0.55 s. Its second frame covers 0.1 to 0.2 s, hence
    // i1.
    Run(0.1f);  // 0.15 s into the idle
    EXPECT_EQ(r->sprite->region, "i1");
}

TEST_F(AnimatorFixture, KeyedCallFiresOncePerLoopEvenWhenAFrameSkipsPastIt) {
    Run(0.45f);
    anim->SetTrigger("Hit");
    // This tick only enters Blink, at time 0, so the passes counted below belong to the next tick
    // alone.
    loop.Tick(0.05f);
    ASSERT_EQ(anim->CurrentStateName(), "Blink");
    // Frames of 0.1 s over a 0.05 s loop: two passes a frame, each crossing the key once.
    loop.Tick(0.1f);
    EXPECT_EQ(Count("Blinks"), 2);
    // A frame of 0.0125 s from 0 lands before the key at 0.025 s; the next one crosses it.
    anim->Play("Blink");
    loop.Tick(0.0125f);
    EXPECT_EQ(Count("Blinks"), 2);
    // The second tick ends right at 0.025 s, where rounding could put it on either side of the
    // key. The count is read after the third, at 0.0375 s, when the key is certainly behind and
    // must have fired just once.
    loop.Tick(0.0125f);
    loop.Tick(0.0125f);
    EXPECT_EQ(Count("Blinks"), 3);
}

TEST_F(AnimatorFixture, SteadyFramesAllocateNothing) {
    // Enter, Idle and Throw are played before counting starts, so what they set up on first use is
    // not measured. Blink is not among them: its first entry falls inside the counted frames.
    Run(0.5f);
    anim->SetBool("isThrow", true);
    Run(0.2f);
    const uint64_t before = AllocCounter::Count();
    for (int i = 0; i < 60; ++i) {
        // The bool flips every 10 frames: on for 0 to 9, off for 10 to 19, and so on. The counted
        // frames thus include transitions as well as plain playback.
        anim->SetBool("isThrow", i % 20 < 10);
        if (i == 30) anim->SetTrigger("Hit");
        loop.Tick(1.0f / 60);
    }
    EXPECT_EQ(AllocCounter::Count() - before, 0u);
    // Blink had not been entered before counting began, so this proves that a trigger and a keyed
    // call were part of what was measured.
    EXPECT_GT(Count("Blinks"), 0);
}

TEST_F(AnimatorFixture, AReplacedControllerStartsOverAndKeepsParametersOfTheSameName) {
    anim->SetBool("isThrow", true);
    anim->SetController(assets.Find<AnimatorController>("Plain"));
    // The new machine is in its first state at once, without a tick.
    EXPECT_EQ(anim->CurrentStateName(), "Still");
    EXPECT_TRUE(anim->GetBool("isThrow"));
    EXPECT_FALSE(anim->Play("Throw"));  // not a state of this controller: one log line
    anim->SetController(nullptr);
    EXPECT_EQ(anim->CurrentStateName(), "");
    // Removing the controller clears the state but keeps the parameter's value.
    EXPECT_TRUE(anim->GetBool("isThrow"));
}

// Of the transitions that hold, any state's come first, then the current state's, each in the order
// the controller lists them; those of other states never count.
TEST_F(AnimatorFixture, TheFirstTransitionThatHoldsIsTaken) {
    anim->SetController(assets.Find<AnimatorController>("Order"));
    struct Step {
        const char* set;
        bool value;
        const char* state;
    } steps[] = {
        {"late", true, "A"},   // only C's own transition reads it
        {"go", true, "B"},     // A's first, not its second
        {"go", true, "A"},     // then B's own, back and forth each frame
        {"jump", true, "C"},   // any state first
        {"jump", false, "B"},  // C's own, read at last
        {"go", false, "B"},
    };
    for (const Step& st : steps) {
        anim->SetBool(st.set, st.value);
        // Evaluate is called directly, with no frame in between, and takes one transition a call.
        // In the second step B's way back to A holds as well, yet the result is B.
        anim->Evaluate();
        EXPECT_EQ(anim->CurrentStateName(), st.state) << st.set << " " << st.value;
    }
}

// A machine that has found nothing to take for a while still answers each parameter set later.
TEST_F(AnimatorFixture, ASettledMachineAnswersLaterChanges) {
    anim->SetController(assets.Find<AnimatorController>("Order"));
    // Ten frames in which no transition holds, so the machine has settled before the first change.
    Run(0.5f);
    EXPECT_EQ(anim->CurrentStateName(), "A");
    anim->SetBool("jump", true);
    Run(0.05f);
    EXPECT_EQ(anim->CurrentStateName(), "C");
    Run(0.5f);
    EXPECT_EQ(anim->CurrentStateName(), "C");
    anim->SetBool("jump", false);
    anim->SetBool("late", true);
    // Exactly one tick, as with the other single changes here. For `go` it matters most: A and B
    // swap on each tick while it is set, so a second one would undo the expected result.
    Run(0.05f);
    EXPECT_EQ(anim->CurrentStateName(), "B");
    anim->SetBool("late", false);
    anim->SetBool("go", false);  // already false: nothing changes
    Run(0.5f);
    EXPECT_EQ(anim->CurrentStateName(), "B");
    anim->SetBool("go", true);
    Run(0.05f);
    EXPECT_EQ(anim->CurrentStateName(), "A");
    anim->SetController(assets.Find<AnimatorController>("Boss"));  // starts over, timed transitions
    // No parameter is set after the swap, so leaving Enter depends on time alone. A machine still
    // treated as settled would stay there.
    Run(0.45f);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    anim->SetTrigger("Hit");
    Run(0.05f);
    EXPECT_EQ(anim->CurrentStateName(), "Blink");
}

// A flag set through a handle reaches its own parameter, also after a swapped controller laid the
// parameters out again, and one the animator did not know yet.
TEST_F(AnimatorFixture, AParameterHandleFollowsItsNameAcrossControllers) {
    // Both handles are made from a name alone, before any lookup. `isThrow` is declared by Boss
    // but not by Order, and `fresh` by neither.
    Animator::ParamHandle isThrow{"isThrow"}, fresh{"fresh"};
    anim->SetBool(isThrow, true);
    EXPECT_TRUE(anim->GetBool("isThrow"));
    EXPECT_FALSE(anim->GetBool("isDead"));
    anim->SetController(assets.Find<AnimatorController>("Order"));  // go, jump, late; no isThrow
    anim->SetBool(isThrow, false);
    EXPECT_FALSE(anim->GetBool("isThrow"));
    anim->SetBool(isThrow, true);
    EXPECT_TRUE(anim->GetBool("isThrow"));
    // In Order the first parameter is `go`, where Boss has `isThrow`. A handle that held on to its
    // old place would have set one of these instead.
    for (const char* other : {"go", "jump", "late", "isDead"}) EXPECT_FALSE(anim->GetBool(other)) << other;
    anim->SetBool(fresh, true);
    EXPECT_TRUE(anim->GetBool("fresh"));
    anim->SetController(assets.Find<AnimatorController>("Boss"));
    anim->SetBool(isThrow, false);
    EXPECT_FALSE(anim->GetBool("isThrow"));
    EXPECT_FALSE(anim->GetBool("fresh"));  // not one of this machine's: gone with the old layout
    anim->SetBool(fresh, true);
    EXPECT_TRUE(anim->GetBool("fresh"));
}

// Each case holds a single fault, and the loader must report the JSON pointer of the faulty value
// and what it expected there.
TEST(AnimatorData, BrokenMachinesStopTheLoadAtTheFault) {
    struct Case {
        const char* machine;
        const char* pointer;
        const char* expected;
    } cases[] = {
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]})",
         "/assets/1/machine/transitions/0/to", "a state name"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "x"}]}]})",
         "/assets/1/machine/transitions/0/conditions/0/parameter", "bools or triggers"},
        {R"({"triggers": ["t"], "states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A", "conditions": [{"parameter": "t", "value": false}]}]})",
         "/assets/1/machine/transitions/0/conditions/0/value", "a trigger"},
        {R"({"states": [{"name": "A", "clip": "@C", "keys": [{"frame": 2, "call": "x"}]}]})",
         "/assets/1/machine/states/0/keys/0/frame", "0 to 1"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "/assets/1/machine/states/1/name",
         "not used before"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "/assets/1/machine/defaultState",
         "one of the states"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "/assets/1/machine/transitions/0", "a condition or an exit time"},
        {R"({"states": []})", "/assets/1/machine/states", "at least one state"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so the broken file of one case is not loaded with the next.
        DataDir dir;
        // The clip comes first, which is why the expected pointers start with /assets/1. It has
        // two frames, so keys may use 0 to 1 and the case with frame 2 is out of range.
        dir.Write(
            "assets/a.json",
            std::string(
                R"({"assets": [{"type": "AnimationClip", "name": "C", "atlas": "a", "frames": ["x", "y"]},
                      {"type": "AnimatorController", "name": "M", "machine": )") +
                c.machine + "}]}");
        AssetDatabase assets;
        try {
            ProjectLoader::LoadAssets(dir.path(), assets);
            // Reached only when the load did not throw, which would otherwise let the case pass
            // without a check.
            ADD_FAILURE() << "loaded: " << c.machine;
        } catch (const DataError& e) {
            EXPECT_EQ(e.pointer(), c.pointer) << e.what();
            // Looks for a part of the text, so the rest of the message can be reworded without
            // breaking the test.
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
        }
    }
}
