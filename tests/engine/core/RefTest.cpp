/*
 * Refs, delayed calls and timed sequences are tested against targets that get destroyed. A Ref
 * holds an id made of a slot and a generation, so a slot given out again does not bring an old Ref
 * back to life. The later tests destroy a component behind the back of the scene or scheduler that
 * still has work for it, and expect that work to be dropped with a single error line.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/FrameLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"

using namespace eng;

namespace {

struct Counter : Component {
    int bumps = 0, frames = 0;
    void Bump() { ++bumps; }
    // Never finishes by itself, so if it stops running, the scheduler ended it.
    Sequence CountFrames() {
        for (;;) {
            ++frames;
            co_await NextFrame{};
        }
    }
};

}  // namespace

// Invoke finds "Bump" by this registered name, and the type name given here is the one that
// appears in the log line expected below.
ENG_REFLECT {
    eng::Reflect<Counter>("RefTestCounter").Op("Bump", &Counter::Bump);
}

TEST(Ref, ResolvesWhileTheTargetLivesAndIsNullOnceItIsDestroyed) {
    Scene scene;
    GameObject* o = scene.CreateObject("A");
    auto* c = o->AddComponent<Counter>();
    Ref<GameObject> object = o;
    Ref<Transform> transform = &o->transform();
    Ref<Counter> component = c;
    Ref<Counter> empty;
    EXPECT_EQ(object.Get(), o);
    EXPECT_EQ(transform.Get(), &o->transform());
    EXPECT_EQ(component.Get(), c);
    EXPECT_EQ(empty.Get(), nullptr);

    scene.Destroy(o);
    EXPECT_EQ(object.Get(), o) << "destruction takes effect at the end of the frame";
    scene.FlushDestroyed();
    EXPECT_EQ(object.Get(), nullptr);
    EXPECT_EQ(transform.Get(), nullptr);
    EXPECT_EQ(component.Get(), nullptr);
    // Dangling tells a Ref that has lost its target from one that never had any; Get returns null
    // for both.
    EXPECT_TRUE(object.Dangling() && transform.Dangling() && component.Dangling());
    EXPECT_FALSE(empty.Dangling());
}

TEST(Ref, AnOldRefDoesNotResolveToWhatReusedItsSlot) {
    auto first = std::make_unique<GameObject>("First");
    Ref<GameObject> old = first.get();
    const ObjectId oldId = first->id();
    first.reset();
    auto second = std::make_unique<GameObject>("Second");
    // The rest of the test proves something only if the slot really is reused, so it stops here
    // otherwise.
    ASSERT_EQ(second->id().slot, oldId.slot) << "the freed slot is the next one given out";
    EXPECT_NE(second->id().generation, oldId.generation);
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(Ref<GameObject>(second.get()).Get(), second.get());

    // A component's slot taken by an object: the old component ref stays null too.
    auto holder = std::make_unique<GameObject>("Holder");
    Ref<Counter> oldComponent = holder->AddComponent<Counter>();
    const ObjectId componentId = oldComponent.id();
    holder.reset();  // frees the object's slot, then the component's: the component's is reused first
    auto third = std::make_unique<GameObject>("Third");
    ASSERT_EQ(third->id().slot, componentId.slot);
    EXPECT_EQ(oldComponent.Get(), nullptr);
}

TEST(Ref, ADelayedCallIntoAComponentDestroyedElsewhereIsSkippedAndLoggedOnce) {
    Time::Reset();
    Scene first, second;
    FrameLoop loop(first);
    GameObject* o = first.CreateObject("Mover");
    auto* c = o->AddComponent<Counter>();
    c->Invoke("Bump", 0.1f);
    // Two calls are pending, due at 0.1 and 0.2 seconds.
    c->Invoke("Bump", 0.2f);
    // Moved to another scene and destroyed there: the first scene is never told.
    o->SetParent(&second.root());
    second.Destroy(o);
    second.FlushDestroyed();
    LogCapture log;
    // 30 frames of 1/60 s make 0.5 s, past both delays, yet the log may hold only one line for the
    // two calls.
    for (int i = 0; i < 30; ++i) loop.Tick(1.0f / 60);
    EXPECT_EQ(log.Count("ERROR: delayed call RefTestCounter.Bump skipped: its component was destroyed"), 1);
    EXPECT_EQ(log.ErrorCount(), 1);
    Time::Reset();
}

TEST(Ref, ASequenceWhoseOwnerIsGoneEndsWithoutResuming) {
    Time::Reset();
    SequenceScheduler scheduler;
    auto o = std::make_unique<GameObject>("Owner");
    auto* c = o->AddComponent<Counter>();
    SequenceHandle h = scheduler.Start(c, c->CountFrames());
    ASSERT_TRUE(scheduler.IsRunning(h));
    o.reset();  // gone without stopping its sequences
    LogCapture log;
    // The first frame finds the owner gone and ends the sequence; the other two must not log it
    // again.
    for (int i = 0; i < 3; ++i) {
        Time::BeginFrame(1.0f / 60);
        scheduler.ResumeFrame();
    }
    EXPECT_FALSE(scheduler.IsRunning(h));
    EXPECT_EQ(scheduler.Count(), 0u);
    EXPECT_EQ(log.Count("ERROR: a timed sequence ended: the component that owned it was destroyed"), 1);
    // The clock is shared by the whole process, so it is put back for the tests that follow.
    Time::Reset();
}
