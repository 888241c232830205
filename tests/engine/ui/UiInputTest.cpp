/*
 * Plays scripted touches, mouse moves and keys into a screen holding a single button, and checks
 * both sides of the outcome: what the button did and what input was left for the game. Each test
 * builds its own screen and drives it frame by frame, because a press, a drag and a release have
 * to arrive in order and their state carries over between frames. After each frame the screen
 * samples the global input state, and the expectations read that sample or the click count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/ui/BackKeyButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiService.h"
#include "tests/engine/ui/UiScreen.h"

namespace eng {
namespace {

// A 200 x 100 button at the bottom left of the screen; what the game would see is read after each
// frame's input stage.
struct Screenful : uitest::UiScreen {
    Button* button = nullptr;
    GameObject* buttonObject = nullptr;
    int clicks = 0;
    // Starts at -1, which no touch count can equal, so a check made before the first frame fails
    // instead of passing as "no touches".
    int gameTouches = -1;
    bool gameMouse = false;

    Screenful() : UiScreen("HUD") {
        buttonObject = scene.CreateObject("Pause", canvas);
        BottomLeft(buttonObject, {200, 100});
        buttonObject->AddComponent<Image>();
        button = buttonObject->AddComponent<Button>();
        // The handler keeps this object's address, so a Screenful must stay where it was built.
        button->onClick.Add([this] { ++clicks; });
    }
    // Hides the base version and runs it first: the tick is what takes in the action, so sampling
    // before it would show the previous frame.
    void Frame(std::function<void(InputFrame&)> action = nullptr) {
        UiScreen::Frame(std::move(action));
        gameTouches = Input::touchCount();
        gameMouse = Input::GetMouseButton(0) || Input::GetMouseButton(1);
    }
};

TEST(UiInputTest, ATapOnAButtonClicksOnReleaseAndNeverReachesTheGame) {
    Screenful ui;
    ui.Frame([](InputFrame& f) { f.TouchDown(1, {50, 50}); });
    EXPECT_EQ(ui.gameTouches, 0);
    EXPECT_TRUE(ui.button->pressed());
    EXPECT_EQ(ui.clicks, 0);
    ui.Frame([](InputFrame& f) { f.TouchMove(1, {1500, 500}); });  // dragged off: still ours, not pressed
    EXPECT_EQ(ui.gameTouches, 0);
    EXPECT_FALSE(ui.button->pressed());
    // The finger comes back to the button before lifting, so the same touch presses it again and
    // the release counts.
    ui.Frame([](InputFrame& f) { f.TouchMove(1, {60, 60}); });
    ui.Frame([](InputFrame& f) { f.TouchUp(1); });
    EXPECT_EQ(ui.gameTouches, 0);
    EXPECT_EQ(ui.clicks, 1);
    EXPECT_EQ(ui.scene.Service<UiService>().selected(), ui.buttonObject);
    // A finger elsewhere goes to the game, and one that slides onto the button stays the game's.
    ui.Frame([](InputFrame& f) { f.TouchDown(2, {1000, 500}); });
    EXPECT_EQ(ui.gameTouches, 1);
    ui.Frame([](InputFrame& f) { f.TouchMove(2, {50, 50}); });
    ui.Frame([](InputFrame& f) { f.TouchUp(2); });
    EXPECT_EQ(ui.clicks, 1);
}

// A button drawn at a scale of its own shrinks from that scale while held and gets it back on release.
TEST(UiInputTest, AScaledButtonKeepsItsScaleAfterAPress) {
    Screenful ui;
    ui.buttonObject->transform().SetLocalScale({1.6f, 1.6f, 1});
    ui.Frame([](InputFrame& f) { f.TouchDown(1, {50, 50}); });
    // Stops the test if the touch missed, since the scale check below means nothing without a
    // press.
    ASSERT_TRUE(ui.button->pressed());
    EXPECT_FLOAT_EQ(ui.buttonObject->transform().localScale().x, 1.6f * ui.button->pressedScale);
    ui.Frame([](InputFrame& f) { f.TouchUp(1); });
    EXPECT_EQ(ui.clicks, 1);
    EXPECT_EQ(ui.buttonObject->transform().localScale(), (Vec3{1.6f, 1.6f, 1}));
}

TEST(UiInputTest, TheMouseClicksToo) {
    Screenful ui;
    // Move and press share a frame, and the press must land at the new position, (100, 40), inside
    // the 200 x 100 button.
    ui.Frame([](InputFrame& f) {
        f.MouseMove({100, 40});
        f.MouseButton(0, true);
    });
    EXPECT_FALSE(ui.gameMouse);
    // No new input: the button is still held from the frame before and must stay hidden from the
    // game.
    ui.Frame();
    EXPECT_FALSE(ui.gameMouse);
    ui.Frame([](InputFrame& f) { f.MouseButton(0, false); });
    EXPECT_EQ(ui.clicks, 1);
    // Released off the button: no click.
    ui.Frame([](InputFrame& f) { f.MouseButton(0, true); });
    // The release is judged at (900, 900), where the pointer ends up in this same frame, so the
    // count stays at 1.
    ui.Frame([](InputFrame& f) {
        f.MouseMove({900, 900});
        f.MouseButton(0, false);
    });
    EXPECT_EQ(ui.clicks, 1);
    ui.Frame([](InputFrame& f) { f.MouseButton(1, true); });
    EXPECT_TRUE(ui.gameMouse);  // away from the interface the game steers
}

TEST(UiInputTest, BlockingWithoutClickingAndPassingThrough) {
    struct Case {
        const char* what;
        std::function<void(Screenful&)> setUp;
        int gameTouches, clicks;
    };
    // The first two cases still swallow the touch without clicking (0, 0); in the other four it
    // falls through to the game (1, 0).
    const Case cases[] = {
        {"not interactable", [](Screenful& u) { u.button->SetInteractable(false); }, 0, 0},
        {"group not interactable",
         [](Screenful& u) { u.buttonObject->AddComponent<CanvasGroup>()->SetInteractable(false); }, 0, 0},
        {"group lets touches through",
         [](Screenful& u) { u.buttonObject->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, 1, 0},
        {"not a raycast target",
         [](Screenful& u) { u.buttonObject->GetComponent<Image>()->raycastTarget = false; }, 1, 0},
        {"faded out", [](Screenful& u) { u.buttonObject->GetComponent<Image>()->color.a = 0; }, 1, 0},
        {"hidden", [](Screenful& u) { u.buttonObject->SetActive(false); }, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh screen for each case keeps one set-up from affecting the next and starts the
        // clicks at zero.
        Screenful ui;
        c.setUp(ui);
        ui.Frame([](InputFrame& f) { f.TouchDown(1, {50, 50}); });
        EXPECT_EQ(ui.gameTouches, c.gameTouches);
        ui.Frame([](InputFrame& f) { f.TouchUp(1); });
        EXPECT_EQ(ui.clicks, c.clicks);
    }
}

TEST(UiInputTest, EscapeAndBackPressTheLastBackKeyButtonThatCanBePressed) {
    Screenful ui;
    ui.Frame([](InputFrame& f) { f.KeyEvent(Key::Escape, true); });
    EXPECT_EQ(ui.clicks, 0);  // not marked
    ui.buttonObject->AddComponent<BackKeyButton>();
    ui.Frame([](InputFrame& f) { f.KeyEvent(Key::Escape, false); });
    // A key clicks in the frame it goes down, unlike a touch, which waits for the release.
    ui.Frame([](InputFrame& f) { f.KeyEvent(Key::Back, true); });
    EXPECT_EQ(ui.clicks, 1);
    EXPECT_FALSE(Input::GetKeyDown(Key::Back));  // taken by the interface
    ui.button->SetInteractable(false);
    ui.Frame([](InputFrame& f) { f.KeyEvent(Key::Back, false); });
    // Escape was released earlier, so this is a new key-down; with the button unable to take it,
    // the game sees it.
    ui.Frame([](InputFrame& f) { f.KeyEvent(Key::Escape, true); });
    EXPECT_EQ(ui.clicks, 1);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
}

}  // namespace
}  // namespace eng
