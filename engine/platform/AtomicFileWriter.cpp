#include "engine/platform/AtomicFileWriter.h"

#include <unistd.h>

#include <algorithm>

#include "engine/platform/FileSystem.h"

namespace eng {

namespace {

constexpr size_t kReadBufferBytes = 64 * 1024;

}  // namespace

const char* AtomicFileWriter::StepName(Step step) {
    switch (step) {
        case Step::WriteTemp:
            return "write temporary file";
        case Step::FlushTemp:
            return "flush temporary file";
        case Step::KeepBackup:
            return "keep backup";
        case Step::WriteCheck:
            return "write check file";
        case Step::Rename:
            return "rename over";
        case Step::FlushDir:
            return "flush folder";
    }
    return "?";
}

std::string AtomicFileWriter::TempPathFor(const std::string& path) {
    return path + ".tmp-" + std::to_string(::getpid());
}

void AtomicFileWriter::Bind(const std::string& path, size_t maxBytes) {
    path_ = path;
    temp_ = TempPathFor(path);
    backup_ = BackupPathFor(path);
    backupTemp_ = TempPathFor(backup_);
    check_ = CheckPathFor(path);
    checkTemp_ = TempPathFor(check_);
    dir_ = ParentDirectory(path);
    maxBytes_ = maxBytes;
    // Room for any file of ours; a larger one still reads, it only costs an allocation.
    readBuffer_.reserve(std::min<size_t>(maxBytes, kReadBufferBytes));
    note_.reserve(256);
}

bool AtomicFileWriter::Replace(std::string_view bytes, std::string* error) {
    note_.clear();
    std::string why;
    auto fail = [&](Step step, bool discard) {
        if (discard) Discard(temp_);
        if (error) *error = std::string(StepName(step)) + ": " + why;
        return false;
    };
    if (path_.empty()) {
        why = "no file to write to";
        return fail(Step::WriteTemp, false);
    }
    const uint64_t hash = FileCheck::Hash(bytes);
    if (!WriteTemp(temp_, bytes, why)) return fail(Step::WriteTemp, true);
    if (!FlushTemp(why)) return fail(Step::FlushTemp, true);
    uint64_t keptHash = 0;
    bool kept = false;
    if (!KeepBackup(path_, backup_, known_, keptHash, kept, note_, why)) return fail(Step::KeepBackup, true);
    // Names the new version and the one the backup holds, which is also the one still in place until
    // the rename: whichever of the two a crash leaves, it matches.
    const FileCheck next = FileCheck::Of(hash, kept ? &keptHash : nullptr);
    char text[FileCheck::kMaxText];
    const size_t length = next.Format(text);
    if (!WriteCheck(check_, std::string_view(text, length), why)) return fail(Step::WriteCheck, true);
    known_ = next;
    if (!Rename(temp_, path_, why)) return fail(Step::Rename, true);
    // The new file is in place; a failed folder flush only means the rename may not yet be durable.
    if (!FlushDir(dir_, why)) return fail(Step::FlushDir, false);
    return true;
}

}  // namespace eng
