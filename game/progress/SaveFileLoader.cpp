#include "game/progress/SaveFileLoader.h"

#include <ctime>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFileWriter.h"
#include "engine/platform/FileCheck.h"
#include "engine/platform/FileSystem.h"
#include "game/progress/SaveCodec.h"
#include "game/progress/SaveDataJson.h"

namespace game {

namespace {

// The check file is one short line.
constexpr size_t kMaxCheckBytes = 4096;

// One file as read from the disk.
struct Candidate {
    enum class State { Missing, Damaged, Loaded };
    State state = State::Missing;
    std::string why;  // when damaged
    SaveData record;
    uint64_t hash = 0;
    SaveDataJson::Keys keys;

    bool notRegular = false;

    bool loaded() const { return state == State::Loaded; }
    bool missing() const { return state == State::Missing; }
};

Candidate Read(const std::string& path, size_t maxBytes) {
    Candidate c;
    const eng::FileKind kind = eng::KindOf(path);
    if (kind == eng::FileKind::None) return c;
    c.state = Candidate::State::Damaged;
    if (kind != eng::FileKind::Regular) {
        c.notRegular = true;
        c.why = "it is not a regular file";
        return c;
    }
    std::string file, text;
    if (!eng::ReadWholeFile(path, file, maxBytes)) {
        c.why = "cannot be read, or is larger than " + std::to_string(maxBytes) + " bytes";
        return c;
    }
    c.hash = eng::FileCheck::Hash(file);
    if (!SaveCodec::Decode(file, text, &c.why) || !SaveDataJson::Read(text, c.record, &c.why, &c.keys))
        return c;
    c.state = Candidate::State::Loaded;
    return c;
}

// Why a file counts as damaged: it does not read, or it reads but the check file names another version.
std::string Why(const Candidate& c) {
    return c.why.empty() ? "it does not match its check file" : c.why;
}

// The check file: false when there is none or it cannot be used (`note` then says why, if there was one).
bool ReadCheck(const std::string& path, const std::string& suffix, eng::FileCheck& check, std::string& note) {
    const eng::FileKind kind = eng::KindOf(path);
    if (kind == eng::FileKind::None) return false;
    std::string text, why;
    if (kind == eng::FileKind::Regular && eng::ReadWholeFile(path, text, kMaxCheckBytes) &&
        eng::FileCheck::Parse(text, check, &why))
        return true;
    if (why.empty()) why = kind == eng::FileKind::Regular ? "cannot be read" : "it is not a regular file";
    note = "the check file " + path + " is damaged (" + why + ")";
    // Moved aside so the next save can put a good one in its place.
    if (std::string kept = eng::MoveAside(path, suffix); !kept.empty()) note += ", kept as " + kept;
    note += "; judging the save by its contents";
    return false;
}

}  // namespace

std::string SaveFileLoader::DamagedSuffix() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return std::string(".corrupt-") + buffer;
}

SaveFileLoader::Result SaveFileLoader::Load(const std::string& path, size_t maxBytes) {
    const std::string backupPath = eng::AtomicFileWriter::BackupPathFor(path);
    const std::string suffix = DamagedSuffix();
    Result result;

    eng::FileCheck check;
    std::string checkNote;
    const bool hasCheck = ReadCheck(eng::AtomicFileWriter::CheckPathFor(path), suffix, check, checkNote);
    const Candidate main = Read(path, maxBytes);
    const Candidate backup = Read(backupPath, maxBytes);

    // Whole: named by the check file; without one, every key ours and none missing.
    auto clean = [&](const Candidate& c) {
        return c.loaded() && (hasCheck ? check.Matches(c.hash) : c.keys.exact());
    };
    // Good enough to go on from when the save is not: named by the check file, or, without
    // one, any backup that loads.
    auto usable = [&](const Candidate& c) { return c.loaded() && (!hasCheck || clean(c)); };
    auto moveAside = [&](const std::string& file, std::string& message) {
        std::string error;
        std::string kept = eng::MoveAside(file, suffix, &error);
        if (kept.empty()) {
            if (file == path) result.damagedFile = file;
            message += "; could not move it aside (" + error + ")";
            if (file == path) message += ", saving waits until it can";
        } else {
            message += "; kept as " + kept;
        }
    };
    auto noteCheck = [&] {
        if (!checkNote.empty()) eng::Log::Info("SAVE MANAGER : " + checkNote);
    };

    if (main.missing()) {
        eng::Log::Info("UH OH NO LOAD");
        noteCheck();
        if (backup.missing()) return result;
        if (usable(backup)) {
            // Only a crash right after a damaged file was moved aside leaves a backup without a file.
            eng::Log::Info("SAVE MANAGER : continuing from the backup " + backupPath);
            result.record = backup.record;
            result.known = eng::FileCheck::Of(backup.hash);
            return result;
        }
        std::string message = "ERROR: SAVE MANAGER : there is no save file and the backup " + backupPath +
                              " is damaged (" + Why(backup) + ")";
        moveAside(backupPath, message);
        if (backup.loaded()) {
            // What it holds is kept aside as it is; going on from it loses less than starting over.
            message += "; continuing from what it holds";
            result.record = backup.record;
        } else {
            message += "; starting fresh";
        }
        eng::Log::Error(message);
        return result;
    }

    std::string why = main.why;
    bool mainGood = false;
    if (main.loaded()) {
        if (hasCheck) {
            mainGood = check.Matches(main.hash);
            if (!mainGood) why = "it does not match its check file";
        } else {
            // A file from before check files: only its contents can tell.
            mainGood = main.keys.exact() || !clean(backup);
            if (!mainGood) why = main.keys.Describe() + ", and the backup reads cleanly";
        }
    }
    if (mainGood) {
        noteCheck();
        if (backup.notRegular) {  // the next save could not put the backup in its place
            std::string message = "SAVE MANAGER : the backup " + backupPath + " is not a regular file";
            moveAside(backupPath, message);
            eng::Log::Info(message);
        }
        result.record = main.record;
        result.known =
            clean(backup) ? eng::FileCheck::Of(main.hash, &backup.hash) : eng::FileCheck::Of(main.hash);
        return result;
    }

    // Damaged: keep it aside for whoever wants to look at it, and never write over it.
    std::string message = "ERROR: SAVE MANAGER : save file " + path + " is damaged (" + why + ")";
    moveAside(path, message);
    if (usable(backup)) {
        message += "; continuing from the backup";
        result.record = backup.record;
        result.known = eng::FileCheck::Of(backup.hash);
    } else {
        if (!backup.missing()) {
            message += "; the backup is damaged too (" + Why(backup) + ")";
            moveAside(backupPath, message);
        } else {
            message += "; no backup";
        }
        // Neither is whole, and both are kept aside as they are. Going on from what one holds loses less
        // than starting over: one with every key first (most likely little is wrong), the save first.
        const Candidate* from = nullptr;
        for (const Candidate* c : {&main, &backup})
            if (!from && c->loaded() && c->keys.exact()) from = c;
        for (const Candidate* c : {&main, &backup})
            if (!from && c->loaded()) from = c;
        if (from) {
            message +=
                from == &main ? "; continuing from what it holds" : "; continuing from what the backup holds";
            result.record = from->record;
        } else {
            message += "; starting fresh";
        }
    }
    if (!checkNote.empty()) message += "; " + checkNote;
    eng::Log::Error(message);
    return result;
}

}  // namespace game
