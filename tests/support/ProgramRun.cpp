#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include "app/RunnerApp.h"
#include "game/install/GameInstall.h"
#include "tests/support/GameGlobals.h"

namespace testsupport {

int RunProgram(const app::Options& options, std::ostringstream& out, std::ostringstream& err) {
    // The program sets the engine's and the game's globals itself; they are put back afterwards.
    GameGlobals globals(1);  // the program seeds the shared generator itself
    app::RunnerApp app(options, out, err);
    app.SetInstaller([](const game::GameSettings& s) { return game::Install(s); });
    return app.Run();
}

nlohmann::json RunProgram(app::Options options, std::ostringstream& err) {
    options.headless = true;
    options.json = true;
    std::ostringstream out;
    EXPECT_EQ(RunProgram(options, out, err), 0) << err.str();
    std::string text = out.str();
    if (text.empty()) return nlohmann::json::object();
    text.pop_back();
    return nlohmann::json::parse(text.substr(text.rfind('\n') + 1), nullptr, false);
}

}  // namespace testsupport
