/*
 * Exercises the event channels: a GameEvent calls its enabled listeners, a GameEventListener runs
 * its Response, and an EventManager finds channels by name without regard to case. Channels are
 * built as assets and listeners as scene objects, and the order of calls is read from one shared
 * trace string to which responses add their tags. A listener registers when its object becomes
 * active and leaves when it goes inactive, so the tests switch whole objects on and off. The
 * manager's map has to be built after gameEvents is filled and before any lookup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"

using namespace game;

namespace {

struct EventChannelTest : ::testing::Test {
    eng::AssetDatabase assets;  // outlives the scene: listeners unregister as it is torn down
    eng::Scene scene;
    std::string trace;

    GameEvent* Channel(const char* name) { return assets.Create<GameEvent>(name); }

    // A listener on `channel` whose response appends `tag` to the trace; enabled at once.
    GameEventListener* Listen(GameEvent* channel, const char* tag, std::vector<GameEvent*> more = {}) {
        eng::GameObject* o = scene.CreateObject(tag);
        // Held inactive while the fields are filled. Activation is what registers the listener, so
        // Event, events and Response must be in place before it.
        o->SetActive(false);
        auto* l = o->AddComponent<GameEventListener>();
        l->Event = channel;
        l->events = std::move(more);
        // The lambda keeps the pointer, not a copy of the text, so pass a literal or a string that
        // outlives the listener.
        l->Response.Add([this, tag] { trace += tag; });
        o->SetActive(true);
        return l;
    }
    static void SetEnabled(GameEventListener* l, bool on) { l->gameObject()->SetActive(on); }
};

TEST_F(EventChannelTest, NewestListenerAnswersFirstAndReEnabledOneMovesToTheFront) {
    GameEvent* e = Channel("Ping");
    GameEventListener* a = Listen(e, "A");
    Listen(e, "B");
    Listen(e, "C");
    e->Raise();
    EXPECT_EQ(trace, "CBA");

    trace.clear();
    SetEnabled(a, false);
    e->Raise();
    EXPECT_EQ(trace, "CB");  // a disabled listener receives nothing

    trace.clear();
    // Disabling dropped A from the list and enabling registers it again as the newest, hence A now
    // comes ahead of C and B.
    SetEnabled(a, true);
    e->Raise();
    EXPECT_EQ(trace, "ACB");
}

TEST_F(EventChannelTest, ResponsesThatDisableListenersDoNotSkipOrRepeatOthers) {
    GameEvent* e = Channel("Ping");
    Listen(e, "A");
    GameEventListener* b = Listen(e, "B");
    Listen(e, "C");
    Listen(e, "D");
    // B takes itself out mid-raise.
    b->Response.Add([b] { SetEnabled(b, false); });
    e->Raise();
    // B's tag is added once although B leaves during the raise, and A, which comes after it, is
    // still reached in a list that shrank from four to three.
    EXPECT_EQ(trace, "DCBA");

    // Z takes out itself and Y, which has not run yet: the walk lands past the end of the shorter list.
    GameEvent* f = Channel("Pong");
    Listen(f, "W");
    Listen(f, "X");
    GameEventListener* y = Listen(f, "Y");
    GameEventListener* z = Listen(f, "Z");
    z->Response.Add([y, z] {
        SetEnabled(z, false);
        SetEnabled(y, false);
    });
    trace.clear();
    // Z at index 3 is called first. With Z and Y gone only W and X remain, so index 2 no longer
    // exists and must be passed over before X at 1 and W at 0.
    f->Raise();
    EXPECT_EQ(trace, "ZXW");
    EXPECT_EQ(f->Listeners().size(), 2u);
}

TEST_F(EventChannelTest, InnerRaiseCompletesBeforeTheOuterGoesOn) {
    GameEvent* outer = Channel("Outer");
    GameEvent* inner = Channel("Inner");
    Listen(outer, "1");
    GameEventListener* mid = Listen(outer, "2");
    mid->Response.Add([inner] { inner->Raise(); });
    Listen(inner, "i");
    Listen(outer, "3");
    // 3 answers first, then 2 adds its tag and raises the inner channel, whose i is written before
    // the outer raise gets to 1.
    outer->Raise();
    EXPECT_EQ(trace, "32i1");
}

TEST_F(EventChannelTest, LayerIsKeptAcrossARaiseWithoutLayerAndClearedOnDisable) {
    GameEvent* e = Channel(EventConstants::PLAY_SFX_EVENT_NAME);
    GameEventListener* l = Listen(e, "L");
    std::vector<int> seen;
    // Records the layer the channel holds during the response; the listener's own copy is not yet
    // updated at that point.
    l->Response.Add([&] { seen.push_back(e->caller); });

    e->Raise(11);
    EXPECT_EQ(l->caller, 11);  // copied to the listener after its response
    e->Raise();
    EXPECT_EQ(seen, (std::vector<int>{11, 11}));

    SetEnabled(l, false);
    // Clearing writes -1, which differs from the 0 that a newly created channel holds before it is
    // given a layer.
    EXPECT_EQ(l->caller, -1);
    e->OnDisable();  // asset unloaded
    EXPECT_EQ(e->caller, -1);

    // A channel with nobody listening still records the layer.
    GameEvent* lonely = Channel("Lonely");
    lonely->Raise(5);
    EXPECT_EQ(lonely->caller, 5);
}

TEST_F(EventChannelTest, ListenerOnTheSameChannelTwiceAnswersTwiceAndLeavesCompletely) {
    GameEvent* e = Channel("Ping");
    GameEvent* other = Channel("Other");
    GameEventListener* l = Listen(e, "x", {other, e});
    // The channel e is both in Event and in events, so this raise gives two x, and the one on
    // other gives the third.
    e->Raise();
    other->Raise();
    EXPECT_EQ(trace, "xxx");
    SetEnabled(l, false);
    EXPECT_TRUE(e->Listeners().empty());
    EXPECT_TRUE(other->Listeners().empty());

    // A listener with no channels at all is simply inert.
    GameEventListener* none = Listen(nullptr, "n");
    SetEnabled(none, false);
    SetEnabled(none, true);
    EXPECT_EQ(trace, "xxx");
}

// Adds a manager whose channel list starts empty; each test fills gameEvents itself and then has
// the map built.
struct EventManagerTest : EventChannelTest {
    EventManager* manager = nullptr;
    void SetUp() override { manager = assets.Create<EventManager>("EventManager"); }
};

TEST_F(EventManagerTest, NamesAreFoundWhateverTheirCase) {
    GameEvent* sfx = Channel(EventConstants::PLAY_SFX_EVENT_NAME);
    GameEvent* start = Channel(EventConstants::START_CLICK_EVENT_NAME);
    manager->gameEvents = {sfx, start};
    // Builds the lookup map from gameEvents, so it has to follow the assignment.
    manager->OnEnable();
    Listen(sfx, "s");
    Listen(start, "t");

    manager->RaiseGameEvent("onplaysfxevent", 11);
    EXPECT_EQ(trace, "s");
    EXPECT_EQ(sfx->caller, 11);
    EXPECT_EQ(manager->GetGameEvent("STARTCLICKEVENT"), start);
    EXPECT_EQ(manager->GetGameEvent("StartClickEvent"), start);
    manager->RaiseGameEvent("sTaRtClIcKeVeNt");
    EXPECT_EQ(trace, "st");
    // The whole name has to match: one letter short, or no letters, gives null.
    EXPECT_EQ(manager->GetGameEvent("StartClickEven"), nullptr);
    EXPECT_EQ(manager->GetGameEvent(""), nullptr);
}

TEST_F(EventManagerTest, UnknownNameLogsTheNameAsPassedAndRaisesNothing) {
    GameEvent* start = Channel(EventConstants::START_CLICK_EVENT_NAME);
    manager->gameEvents = {start};
    manager->OnEnable();
    Listen(start, "t");

    eng::LogCapture log;
    manager->RaiseGameEvent("NoSuch Event");
    manager->RaiseGameEvent("AlsoMissing", 7);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "ERROR: Invalid game event name: NoSuch Event");
    EXPECT_EQ(log.Lines()[1].text, "ERROR: Invalid game event name: AlsoMissing");
    EXPECT_EQ(trace, "");
    // The 7 passed along with the missing name must not end up on another channel.
    EXPECT_EQ(start->caller, 0);
}

TEST_F(EventManagerTest, BadListEntriesAreReportedAndTheFirstOfACaseClashIsKept) {
    GameEvent* first = Channel("DeathEvent");
    GameEvent* clash = Channel("DEATHEVENT");
    GameEvent* ok = Channel("MenuOpenEvent");
    manager->gameEvents = {first, nullptr, clash, ok, first};

    eng::LogCapture log;
    manager->PopulateGameEventMap();
    EXPECT_EQ(log.ErrorCount(),
              2);  // the empty entry and the clash; a repeat of the same channel is harmless
    // The message puts the channel that is kept before the one turned away.
    EXPECT_EQ(log.Count("DeathEvent and DEATHEVENT"), 1);
    EXPECT_EQ(manager->GetGameEvent("deathevent"), first);
    EXPECT_EQ(manager->GetGameEvent("menuopenevent"), ok);

    // Rebuilding replaces the map: a channel dropped from the list is no longer found.
    manager->gameEvents = {ok};
    manager->PopulateGameEventMap();
    EXPECT_EQ(manager->GetGameEvent("DeathEvent"), nullptr);
}

// Because lookup ignores case, two names that differ only in case would compete for one map entry,
// and the later one could not be reached by name.
TEST(EventConstantsTest, SixtyNamesDistinctIgnoringCase) {
    std::vector<std::string> lowered;
    for (const char* n : EventConstants::ALL_EVENT_NAMES) {
        std::string s(n);
        // The cast matters: tolower is undefined for negative values other than EOF, which a plain
        // char can hold.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        lowered.push_back(s);
    }
    ASSERT_EQ(lowered.size(), 60u);
    std::sort(lowered.begin(), lowered.end());
    // Sorting makes equal names neighbours, so unique returns the end only when it found nothing
    // to remove.
    EXPECT_EQ(std::unique(lowered.begin(), lowered.end()), lowered.end());
}

}  // namespace
