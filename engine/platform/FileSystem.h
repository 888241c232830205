#pragma once
// Small file helpers.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// Reads the whole of a regular file into `out`. False if it cannot be opened or read, is not a regular
// file (a FIFO or a device is never waited on) or is larger than `maxBytes`. Allocates nothing when `out`
// already has room for the file.
[[nodiscard]] bool ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes = SIZE_MAX);
// True if something exists at `path` (a broken file counts).
bool Exists(const std::string& path);
// What is at `path`, following links: nothing, a regular file, or something else (a folder, a FIFO...).
enum class FileKind { None, Regular, Other };
FileKind KindOf(const std::string& path);
// `dir` joined with `name` by the platform's rule ("a" + "b" -> "a/b"; an empty dir gives "b").
std::string JoinPath(std::string_view dir, std::string_view name);
// The folder part of `path` ("." when there is none).
std::string ParentDirectory(const std::string& path);
// True when a file can be written at `path` (its folder exists and takes it; it is neither a folder nor
// a FIFO or device); otherwise false and why, in words such as "cannot write x.png: it is a folder".
// Nothing there is changed: a file made for the check is removed again.
bool CheckWritableFile(const std::string& path, std::string& why);
// Creates the folder and its parents if missing. False (and a reason) if it cannot.
bool EnsureDirectory(const std::string& dir, std::string* error = nullptr);
// Renames `path` to `path + suffix` (or `path + suffix + "-N"` if that is taken) so that it is kept.
// Returns the new path, or an empty text (and a reason) if nothing was moved.
std::string MoveAside(const std::string& path, std::string_view suffix, std::string* error = nullptr);
// Removes the temporary files that replacing `path` leaves behind when a process dies in the middle (of
// any process: call it only while no other process can be writing, that is with the folder locked).
// Returns how many were removed.
int RemoveStaleTemporaries(const std::string& path);

}  // namespace eng
