#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include "app/RunnerApp.h"
#include "engine/core/Time.h"
#include "game/install/GameInstall.h"

namespace testsupport {

nlohmann::json RunProgram(app::Options options, std::ostringstream& err) {
    options.headless = true;
    options.json = true;
    std::ostringstream out;
    app::RunnerApp app(options, out, err);
    app.SetInstaller([](const game::GameSettings& s) { return game::Install(s); });
    EXPECT_EQ(app.Run(), 0) << err.str();
    eng::Time::Reset();
    std::string text = out.str();
    if (text.empty()) return nlohmann::json::object();
    text.pop_back();
    return nlohmann::json::parse(text.substr(text.rfind('\n') + 1), nullptr, false);
}

}  // namespace testsupport
