/*
 * Sound banks are loaded from files in a rig's folder, and the tests check both what a good bank
 * becomes and how a broken one is reported. The good bank must come out with names resolved to
 * list positions. The broken ones come from a table: a row's patch is merged into the kit's bank
 * text, the result is written to a fresh rig and loaded, and the DataError caught must carry the
 * file, the JSON pointer and the expected text of that row. The remaining tests run the check over
 * a whole folder, through AudioService::CheckBanks.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/SoundBankLoader.h"
#include "engine/data/DataError.h"
#include "tests/engine/audio/AudioTestKit.h"

namespace {

using nlohmann::json;

// Rows that replace the sounds also empty the containers and events, so nothing left over from the
// base bank can name a sound that is gone and raise a different error first.
struct BadBank {
    const char* what;
    const char* patch;  // a JSON merge patch over the test bank; null values remove keys
    // Compared whole. List positions count from 0, so "/events/1/id" is the id of the second
    // event, the one that repeats an id, not the one that had it first.
    const char* pointer;
    // Looked for anywhere inside the error's expected text, so a fragment such as "from 1" is
    // enough.
    const char* expected;
};

// Lists are replaced whole by a merge patch, so each case spells the list it breaks.
const BadBank kBadBanks[] = {
    {"unknown key", R"({"volume": 1})", "/volume", "no such key"},
    {"missing sound file",
     R"({"sounds": [{"name": "x", "file": "audio/none.wav", "bus": "effects"}], "containers": [], "events": []})",
     "/sounds/0/file", "an existing sound file"},
    {"file outside the assets",
     R"({"sounds": [{"name": "x", "file": "../x.wav", "bus": "effects"}], "containers": [], "events": []})",
     "/sounds/0/file", "inside the assets folder"},
    {"bad bus",
     R"({"sounds": [{"name": "x", "file": "audio/blip.wav", "bus": "loud"}], "containers": [], "events": []})",
     "/sounds/0/bus", "\"music\" or \"effects\""},
    {"duplicate event id",
     R"({"events": [{"name": "A", "id": 5, "actions": []}, {"name": "B", "id": 5, "actions": []}]})",
     "/events/1/id", "an id not used before"},
    {"duplicate event name",
     R"({"events": [{"name": "A", "id": 5, "actions": []}, {"name": "A", "id": 6, "actions": []}]})",
     "/events/1/name", "a name not used before"},
    {"bad curve",
     R"({"events": [{"name": "A", "id": 5, "actions": [{"do": "play", "sound": "blip", "curve": "wobble"}]}]})",
     "/events/0/actions/0/curve", "one of \"linear\""},
    {"unknown sound", R"({"events": [{"name": "A", "id": 5, "actions": [{"do": "play", "sound": "nope"}]}]})",
     "/events/0/actions/0/sound", "the name of a sound"},
    {"stop of an unknown event",
     R"({"events": [{"name": "A", "id": 5, "actions": [{"do": "stop", "event": "B"}]}]})",
     "/events/0/actions/0/event", "the name of an event"},
    {"key of another action",
     R"({"events": [{"name": "A", "id": 5, "actions": [{"do": "stop", "event": "A", "sound": "blip"}]}]})",
     "/events/0/actions/0/sound", "no such key for \"stop\""},
    {"negative fade",
     R"({"events": [{"name": "A", "id": 5, "actions": [{"do": "play", "sound": "blip", "fadeMs": -1}]}]})",
     "/events/0/actions/0/fadeMs", "milliseconds"},
    {"unknown action", R"({"events": [{"name": "A", "id": 5, "actions": [{"do": "dance"}]}]})",
     "/events/0/actions/0/do", "one of \"play\""},
    {"id zero", R"({"events": [{"name": "A", "id": 0, "actions": []}]})", "/events/0/id", "from 1"},
    {"switch outside its group",
     R"({"events": [{"name": "A", "id": 5, "actions": [{"do": "setSwitch", "group": "Music", "switch": "Game"}]}]})",
     "/events/0/actions/0/switch", "a switch of group Music"},
    {"container case of no switch",
     R"({"containers": [{"name": "S", "group": "Music", "cases": {"Loud": "calm"}}]})",
     "/containers/0/cases/Loud", "a switch of group Music"},
    {"container named like a sound",
     R"({"containers": [{"name": "calm", "group": "Music", "cases": {"Calm": "calm"}}]})",
     "/containers/0/name", "no sound or other container"},
    {"parameter range upside down",
     R"({"parameters": [{"name": "P", "id": 1, "min": 10, "max": 0, "bus": "music"}]})", "/parameters/0/max",
     "above min"},
};

TEST(SoundBankLoaderTest, TheTestBankLoadsWithEverythingByIndex) {
    audiokit::Rig rig;
    eng::SoundBank bank =
        eng::LoadSoundBank(rig.dir.path() / "audio/Test.bank.json", "Test.bank.json", rig.dir.path());
    EXPECT_EQ(bank.name, "Test");
    // An ASSERT, since the lines below index up to events[3] and must not run on a shorter list.
    ASSERT_EQ(bank.events.size(), 5u);
    const eng::BankAction& play = bank.events[0].actions[0];
    // A position in bank.containers: the name written in the JSON has been resolved by the time
    // the bank is returned.
    EXPECT_EQ(play.container, 0);
    EXPECT_EQ(play.fadeMs, 1000);
    const eng::BankAction& stop = bank.events[3].actions[0];
    EXPECT_EQ(stop.type, eng::BankActionType::Stop);
    // A stop refers to an event by position as well; 0 is events[0], whose first action is the
    // play checked above.
    EXPECT_EQ(stop.event, 0);
    // One sound position per switch of the group; -1 can be no position, so it marks a switch
    // without a sound.
    EXPECT_EQ(bank.containers[0].soundBySwitch, (std::vector<int>{0, 1, -1}));
    // Looks up by id and returns the position in the list: id 102 is the third event.
    EXPECT_EQ(bank.FindEvent(102u), 2);
}

TEST(SoundBankLoaderTest, EveryFaultNamesTheFileAndWhere) {
    for (const BadBank& c : kBadBanks) {
        SCOPED_TRACE(c.what);
        // Parsed anew for each row, because merge_patch changes the bank in place and one row's
        // fault would otherwise reach the next.
        json bank = json::parse(audiokit::kBank);
        bank.merge_patch(json::parse(c.patch));
        audiokit::Rig rig;
        auto file = rig.dir.Write("audio/Bad.bank.json", bank.dump());
        try {
            eng::LoadSoundBank(file, "audio/Bad.bank.json", rig.dir.path());
            // Reached only if the load threw nothing; without it a fault that the loader lets
            // through would pass unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const eng::DataError& e) {
            // The name given as the second argument, not the full path that was opened.
            EXPECT_EQ(e.file(), "audio/Bad.bank.json");
            EXPECT_EQ(e.pointer(), c.pointer);
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(SoundBankLoaderTest, TwoBanksOfOneNameAndBadJsonStopTheStart) {
    audiokit::Rig rig;
    // The rig already has audio/Test.bank.json, so this second file with the kit's bank makes two
    // banks of one name under different file names.
    rig.dir.Write("audio/Copy.bank.json", audiokit::kBank);
    EXPECT_THROW(eng::AudioService::CheckBanks(rig.dir.path()), eng::DataError);
    // A separate rig, so the duplicate above cannot be what makes this check throw.
    audiokit::Rig broken;
    // Cut off after the key: the parse failure too has to arrive as a DataError rather than as the
    // JSON library's own exception.
    broken.dir.Write("audio/Broken.bank.json", "{\"name\": ");
    EXPECT_THROW(eng::AudioService::CheckBanks(broken.dir.path()), eng::DataError);
}

TEST(SoundBankLoaderTest, TheShippedBankLoads) {
    EXPECT_NO_THROW(eng::AudioService::CheckBanks(RUNNER_SOURCE_DIR "/assets"));
}

}  // namespace
