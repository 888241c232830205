#include <exception>
#include <iostream>

#include "app/Options.h"
#include "app/RunnerApp.h"

int main(int argc, char** argv) {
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
    }
}
