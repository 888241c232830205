#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvent.h"
#include "game/player/RunStarter.h"
#include "tests/support/ShippedGame.h"

// The shipped game with an object that scene listeners call destroyed mid-run: the event keeps being
// raised every frame, the calls into the destroyed object are skipped with one line, and the run goes on.
TEST(DestroyedTargetScene, ListenersCallingADestroyedObjectAreSkippedWithOneLine) {
    testsupport::ShippedGame game(5);
    game::RunStarter::autoStart = true;
    game.LoadScene();
    game::GameEvent* spawned = game.events()->GetGameEvent(game::EventConstants::PROJECTILE_SPAWN_EVENT_NAME);
    ASSERT_NE(spawned, nullptr);
    eng::GameObject* popups = game.scene.Find("/Course/Popups");
    ASSERT_NE(popups, nullptr);

    eng::LogCapture log;
    game.Frames(30);
    game.scene.Destroy(popups);
    for (int i = 0; i < 120; ++i) {
        spawned->Raise();
        game.Frames(1);
    }
    EXPECT_EQ(log.Count("ERROR: call PopupManager.TryEnablingPopup on /Course/Popups#PopupManager skipped: "
                        "its target was destroyed"),
              1);
    EXPECT_EQ(log.Count("was destroyed"), 1);
    EXPECT_GT(eng::Time::time(), 2.4f);  // the run went on
}
