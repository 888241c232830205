/*
 * Parses the command line, runs the application and turns the outcome into the process's exit
 * code. Bad options end with the usage code before a runner exists; an exception from the runner
 * ends with the internal one. An exception thrown outside the try block, as by option parsing,
 * reaches the terminate handler instead, which exits with that same internal code.
 */
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "app/Options.h"
#include "app/RunnerApp.h"

namespace {

// An exception that escapes where none may (a destructor, another thread) would abort: stop with the
// internal error's exit code and one line instead.
[[noreturn]] void StopOnUncaught() {
    std::string line = "runner: stopped by an internal error";
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            line += std::string(": ") + x.what();
        } catch (...) {
        }
    }
    line += "\n";
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
    // Skips static destructors and atexit handlers, which could fail again in a process that is
    // already broken.
    std::_Exit(app::kExitInternal);
}

}  // namespace

int main(int argc, char** argv) {
    std::set_terminate(StopOnUncaught);
    app::ParseResult parsed = app::ParseOptions(argc, argv);
    if (!parsed.ok()) {
        std::cerr << parsed.error << "\n";
        return app::kExitUsage;
    }
    try {
        app::RunnerApp runner(std::move(parsed.options), std::cout, std::cerr);
        return runner.Run();
    } catch (const std::exception& e) {
        std::cerr << "runner: stopped by an internal error: " << e.what() << "\n";
        return app::kExitInternal;
    } catch (...) {
        std::cerr << "runner: stopped by an internal error\n";
        return app::kExitInternal;
    }
}
