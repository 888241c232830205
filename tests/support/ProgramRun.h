#pragma once
// The shipped program run as a player starts it, for the scene tests that need the whole program
// (its flags, its plugins, its summary): headless, printing its summary as JSON.
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Options.h"

namespace testsupport {

// Runs the program with `options` (headless and --json are set here) and returns its summary; a run that
// does not end with exit 0 fails the calling test, with what the program said. `err` keeps what it said.
nlohmann::json RunProgram(app::Options options, std::ostringstream& err);
// Runs the program with `options` as they stand and returns its exit code; `out` and `err` keep what it
// printed.
int RunProgram(const app::Options& options, std::ostringstream& out, std::ostringstream& err);

}  // namespace testsupport
