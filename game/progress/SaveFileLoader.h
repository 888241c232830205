#pragma once
#include <string>

#include "engine/platform/FileCheck.h"
#include "game/progress/SaveData.h"

namespace game {

// Decides at start-up which file in the data folder holds the player's record: the save, its backup
// (`.bak`) or neither, judged by the check file beside them (`.sum`, see eng::FileCheck). A save that
// matches neither hash there is damaged. A save from before check files is judged by its contents: a
// record with keys our writer never writes, or without keys it always writes, counts as damaged when the
// backup reads cleanly. Whatever is damaged is moved aside as `<name>.corrupt-<time>` (never written over),
// with one error line; the record then comes from the backup. When neither file is whole it comes from
// what they hold (one with every key first, the save before the backup), and is fresh only when neither
// reads at all. A backup that is not a regular file is moved aside too, so the next save can replace it.
class SaveFileLoader {
public:
    struct Result {
        SaveData record;
        // The versions on disk that are whole, for the writer to keep the backup and check file by.
        eng::FileCheck known;
        // A damaged file that could not be moved aside: saving must wait until it is.
        std::string damagedFile;
    };

    static Result Load(const std::string& path, size_t maxBytes);
    // ".corrupt-<local time>": what a damaged file's name gets when it is moved aside.
    static std::string DamagedSuffix();
};

}  // namespace game
