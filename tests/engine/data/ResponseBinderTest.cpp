/*
 * Loads small scenes from JSON and raises the OnHit event of object A to check how the calls
 * written in data are bound and run. Wired writes the files, loads assets and scene, and hands out
 * the movers of A and B. The tests then compare the calls each mover recorded, the coins of a
 * shared asset and the captured log.
 */
#include <gtest/gtest.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/data/ProjectLoader.h"
#include "tests/engine/data/DataTestTypes.h"

using namespace eng;
using namespace datatest;

namespace {

// Loads one object "A" with a DataTestMover whose OnHit is `calls`, plus an object "B" to aim at.
struct Wired {
    // The text is spliced into the JSON as the value of OnHit, so it must be a complete JSON
    // array. Assets are loaded before the scene because the scene's calls may name them, as
    // "@Stats" does.
    explicit Wired(const std::string& calls) {
        dir.WriteBaseAssets();
        dir.Write("scenes/s.json", R"({"objects": [
            {"name": "A", "components": [{"type": "DataTestMover", "OnHit": )" +
                                       calls + R"(}]},
            {"name": "B", "components": [{"type": "DataTestMover"}]}]})");
        ProjectLoader::LoadAssets(dir.path(), assets);
        ProjectLoader::LoadScene(dir.path() / "scenes/s.json", scene, assets);
        a = scene.Find("/A")->GetComponent<DataTestMover>();
        b = scene.Find("/B")->GetComponent<DataTestMover>();
    }
    DataDir dir;
    AssetDatabase assets;
    Scene scene;
    DataTestMover* a = nullptr;
    DataTestMover* b = nullptr;
};

TEST(ResponseBinding, OverloadsAreToldApartByArityAndArgumentKind) {
    // One argument is not enough to choose a Set overload: the whole number 4 goes to the int
    // version and 0.5 to the float one. SetMode takes its enum value either by name or by number.
    Wired w(R"([
        {"target": "#DataTestMover", "call": "Shake"},
        {"target": "#DataTestMover", "call": "Shake", "args": [3]},
        {"target": "#DataTestMover", "call": "Shake", "args": [1, 1]},
        {"target": "#DataTestMover", "call": "Set", "args": [4]},
        {"target": "#DataTestMover", "call": "Set", "args": [0.5]},
        {"target": "#DataTestMover", "call": "SetMode", "args": ["fast"]},
        {"target": "#DataTestMover", "call": "SetMode", "args": [0]},
        {"target": "#DataTestBase", "call": "Ping"}])");
    w.a->OnHit.Invoke();
    EXPECT_EQ(w.a->calls, (std::vector<std::string>{"Shake()", "Shake(3)", "Shake(2,2)", "Set(int 4)",
                                                    "Set(float 0.500000)", "SetMode", "SetMode", "Ping"}));
    EXPECT_EQ(w.a->Mode, DataTestMode::slow);  // set to fast, then back by number
}

TEST(ResponseBinding, CallsIntoADestroyedTargetAreSkippedAndLoggedOnceHoweverOftenRaised) {
    Wired w(R"([
        {"target": "/B#DataTestMover", "call": "Record", "args": ["gone"]},
        {"target": "/B", "call": "SetActive", "args": [true]},
        {"target": "#DataTestMover", "call": "Follow", "args": ["/B"]},
        {"target": "#DataTestMover", "call": "Ping"}])");
    // The calls were bound while B was alive, so they now hold a target, or an argument, that no
    // longer exists.
    w.scene.Destroy(w.scene.Find("/B"));
    w.scene.FlushDestroyed();
    // Capture starts after the destruction, so the counts cover the raises alone.
    LogCapture log;
    for (int i = 0; i < 100; ++i) w.a->OnHit.Invoke();  // an event raised every frame
    // The live target still answers; the call whose argument is gone is skipped like the others.
    EXPECT_EQ(w.a->calls, std::vector<std::string>(100, "Ping"));
    // One line per dead target (the component, then the object), not one per raise or per call.
    EXPECT_EQ(log.ErrorCount(), 2);
    // Three of the four calls are skipped on each raise, 300 in all, yet two lines are logged.
    // Follow has a live target, and its dead argument is the same object B that SetActive already
    // reported, so it adds no third line.
    EXPECT_EQ(
        log.Count("ERROR: call DataTestMover.Record on /B#DataTestMover skipped: its target was destroyed"),
        1);
    EXPECT_EQ(log.Count("ERROR: call SetActive on /B skipped: its target was destroyed"), 1);
}

TEST(ResponseBinding, CallsRunInOrderAcrossTargetsEachTimeItIsInvoked) {
    Wired w(R"([
        {"target": "/B#DataTestMover", "call": "Record", "args": ["first"]},
        {"target": "@Stats", "call": "AddCoins", "args": [5]},
        {"target": "#DataTestMover", "call": "Give", "args": ["@Stats"]},
        {"target": "#DataTestMover", "call": "Follow", "args": ["/B"]},
        {"target": "/B", "call": "SetActive", "args": [false]}])");
    auto* stats = w.assets.Find<DataTestStats>("Stats");
    // Each JSON entry becomes one bound call, and the checks below count on all five.
    ASSERT_EQ(w.a->OnHit.size(), 5u);
    w.a->OnHit.Invoke();
    EXPECT_EQ(w.b->calls, std::vector<std::string>{"Record:first"});
    // The asset holds 3 coins beforehand; AddCoins brings 5 and Give one more, which makes 9.
    EXPECT_EQ(stats->coins, 3 + 5 + 1);
    EXPECT_EQ(w.a->calls, (std::vector<std::string>{"Give", "Follow"}));
    EXPECT_EQ(w.a->Target, w.b->gameObject());
    EXPECT_FALSE(w.b->gameObject()->activeSelf());
    w.a->OnHit.Invoke();
    // B was switched off by the last call of the first round, yet the second round still adds 5 +
    // 1, for 15 in total.
    EXPECT_EQ(stats->coins, 3 + 2 * 6);
}

}  // namespace
