#pragma once
// The property the save-file fuzzer checks, shared with the plain test that runs it in every build:
// decoding any file never crashes, and a file that loads gives a record that saves and loads back
// unchanged.
#include <string>
#include <string_view>

#include "game/progress/SaveCodec.h"
#include "game/progress/SaveDataJson.h"

namespace savefuzz {

enum class Outcome { Rejected, RoundTrips, Broken };

// `why` tells what broke when the outcome is Broken.
inline Outcome CheckFile(std::string_view file, std::string* why = nullptr) {
    std::string text;
    game::SaveData record;
    if (!game::SaveCodec::Decode(file, text) || !game::SaveDataJson::Read(text, record))
        return Outcome::Rejected;

    const std::string written = game::SaveCodec::Encode(game::SaveDataJson::Write(record));
    std::string again;
    game::SaveData reread;
    std::string reason;
    if (!game::SaveCodec::Decode(written, again, &reason) ||
        !game::SaveDataJson::Read(again, reread, &reason)) {
        if (why) *why = "a loaded record saves to a file that does not load: " + reason;
        return Outcome::Broken;
    }
    if (!(reread == record)) {
        if (why)
            *why =
                "the record changed on save and load: " + game::SaveDataJson::Write(record) + " vs " + again;
        return Outcome::Broken;
    }
    if (game::SaveCodec::Encode(game::SaveDataJson::Write(reread)) != written) {
        if (why) *why = "the same record gave two different files";
        return Outcome::Broken;
    }
    return Outcome::RoundTrips;
}

}  // namespace savefuzz
