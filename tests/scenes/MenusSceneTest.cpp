// The shipped game's menus, played by taps on what the interface shows: the title, the side tab, the
// shop with its rows and purchases, the settings and their file, the credits roll and the menu camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Options.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/ProgrammaticInputSource.h"
#include "engine/render/Camera.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/core/EventConstants.h"
#include "game/menus/Credits.h"
#include "game/menus/MainMenu.h"
#include "game/menus/Shop.h"
#include "game/menus/ShopElement.h"
#include "game/progress/ItemData.h"
#include "game/progress/PersistentStats.h"
#include "game/progress/SaveDataManager.h"
#include "game/progress/SettingsFile.h"
#include "game/progress/SkinData.h"
#include "game/scenery/CameraSettings.h"
#include "game/scenery/Game_Camera_Controller.h"
#include "game/scenery/MenuCameraController.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SaveFileReader.h"
#include "tests/support/ShippedGame.h"

using namespace game;
namespace ev = game::EventConstants;

namespace {

constexpr const char* kTapArea = "MenuUI/Screens/MainMenu/TapToPlayArea";
constexpr const char* kHandle = "MenuUI/Screens/MainMenu/TabDock/MainMenuTab/Handle";
constexpr const char* kShopButton = "MenuUI/Screens/MainMenu/TabDock/MainMenuTab/ShopButton";
constexpr const char* kSettingsButton = "MenuUI/Screens/MainMenu/TabDock/MainMenuTab/SettingsButton";
constexpr const char* kShopClose = "MenuUI/Screens/Shop/Panel/Header/CloseButton";
constexpr const char* kSfx = "MenuUI/Screens/Settings/Panel/Switches/SfxButton";
constexpr const char* kSfxOff = "MenuUI/Screens/Settings/Panel/Switches/SfxButton/Off";
constexpr const char* kCredits = "MenuUI/Screens/Settings/Panel/CreditsButton";
constexpr const char* kSettingsClose = "MenuUI/Screens/Settings/Panel/CloseButton";
constexpr const char* kCreditsClose = "MenuUI/Screens/Credits/Panel/CloseButton";

// The shipped game on its title, tapped by one finger.
struct MenusRun : testsupport::ShippedGame {
    eng::ProgrammaticInputSource* input = nullptr;
    eng::UiService* ui = nullptr;
    MainMenu* menu = nullptr;
    Shop* shop = nullptr;
    CameraSettings* places = nullptr;
    PersistentStats* persistent = nullptr;
    eng::GameObject* camera = nullptr;
    std::vector<std::string> raised;

    explicit MenusRun(const std::filesystem::path& saveFolder = {}) : ShippedGame(3, saveFolder) {
        input = &eng::ProgrammaticInputSource::Install(scene);
        LoadScene();
        ui = &scene.Service<eng::UiService>();
        menu = scene.FindObjectOfType<MainMenu>(true);
        shop = scene.FindObjectOfType<Shop>(true);
        places = assets.Find<CameraSettings>("MenuCameraSettings");
        persistent = assets.Find<PersistentStats>("PersistentStats");
        auto* controller = scene.FindObjectOfType<MenuCameraController>(true);
        camera = controller ? controller->gameObject() : nullptr;
        for (const char* name :
             {ev::START_CLICK_EVENT_NAME, ev::PLAY_SFX_EVENT_NAME, ev::MUSIC_CHANGE_EVENT_NAME,
              ev::SHOP_OPEN_EVENT_NAME, ev::SHOP_CLOSE_EVENT_NAME, ev::CAMERA_MOVED_EVENT_NAME,
              ev::SETTINGS_OPEN_EVENT_NAME, ev::SETTINGS_CLOSE_EVENT_NAME})
            Listen(name, [this, name] { raised.push_back(name); });
        Frames(2);
    }
    bool CanPress(const char* path) {
        const eng::UiService::Element* e = ui->Find(path);
        return e && eng::UiService::CanPress(*e);
    }
    bool Shown(const char* path) {
        const eng::UiService::Element* e = ui->Find(path);
        return e && eng::UiService::IsVisible(*e);
    }
    void TapAt(eng::Vec2 at) {
        const eng::ProgrammaticInputSource::HeldTouch finger{7, at};
        input->SetTouches({&finger, 1});
        Frames(1);
        input->ClearTouches();
        Frames(1);
    }
    // Waits (up to three seconds) for the button to take presses, then taps its centre.
    void Tap(const char* path) {
        ASSERT_TRUE(RunUntil(3, [&] { return CanPress(path); })) << path << " cannot be pressed";
        TapAt(ui->Find(path)->rect->screenRect().Center());
    }
    // A tap anywhere on the title.
    void TapTitle() {
        ASSERT_TRUE(Shown(kTapArea));
        TapAt(ui->Find(kTapArea)->rect->screenRect().Center());
    }
    void TapRow(const ShopElement& row) {
        auto* button = row.button()->gameObject()->GetComponent<eng::RectTransform>();
        TapAt(button->screenRect().Center());
    }
    ShopElement& Row(const char* asset) {
        ShopElement* row = shop->RowFor(asset);
        EXPECT_NE(row, nullptr) << asset;
        return *row;
    }
    float Size() { return camera->GetComponent<eng::Camera>()->orthographicSize; }
    eng::Vec3 Place(size_t entry) { return places->Destinations.at(entry); }
    void OpenShop() {
        Tap(kHandle);
        Tap(kShopButton);
        ASSERT_TRUE(RunUntil(3, [&] { return shop->IsOpen() && CanPress(kShopClose); }));
        Run(1);  // the panel has slid in and the zoom is done
    }
};

struct RowLooks {
    std::string name, label, price;
    int labelSize, lit;
    bool badge;
};

RowLooks Looks(const ShopElement& row) {
    const eng::Text* price = nullptr;
    const eng::Text* label = nullptr;
    const eng::Text* name = nullptr;
    std::vector<eng::Text*> texts;
    row.gameObject()->GetComponentsInChildren(texts, true);
    for (eng::Text* t : texts) {
        const std::string& n = t->gameObject()->name();
        if (n == "Price") price = t;
        if (n == "Label" && t->gameObject()->parent() == row.button()->gameObject()) label = t;
        if (n == "Name") name = t;
    }
    int lit = 0;
    for (eng::Image* bar : row.bars()) lit += bar->sprite && bar->sprite->name() == "MenuBarLit";
    return {name ? name->text : "?",
            label ? label->text : "?",
            price ? price->text : "?",
            label ? label->fontSize : 0,
            lit,
            price && price->gameObject()->parent()->activeSelf()};
}

TEST(MenusScene, ATapOnTheTitleStartsTheRunAndTheRunCameraTakesOver) {
    MenusRun run;
    run.Run(3);  // the logo is in and the prompt pulses
    EXPECT_TRUE(run.Shown("MenuUI/Screens/MainMenu/GameTitle/StartPrompt"));
    run.raised.clear();
    run.TapTitle();
    ASSERT_GE(run.raised.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(run.raised.begin(), run.raised.begin() + 3),
              (std::vector<std::string>{ev::START_CLICK_EVENT_NAME, ev::PLAY_SFX_EVENT_NAME,
                                        ev::MUSIC_CHANGE_EVENT_NAME}));
    EXPECT_FALSE(run.menu->gameObject()->activeSelf());
    EXPECT_FALSE(run.camera->GetComponent<MenuCameraController>()->enabled());
    EXPECT_TRUE(run.camera->GetComponent<Game_Camera_Controller>()->enabled());
    run.Run(2);
    EXPECT_TRUE(run.Shown("MenuUI/Screens/Tutorial/BoostUp")) << "the first world shows the boost hints";
    run.Run(4);
    EXPECT_FALSE(run.Shown("MenuUI/Screens/Tutorial/BoostUp")) << "and slides them away";
}

// The boost hints stand over the run's screens: a pause during them puts them away, so they never cover
// the pause menu.
TEST(MenusScene, APauseDuringTheBoostHintsPutsThemAway) {
    MenusRun run;
    run.Run(1);
    run.TapTitle();
    run.Run(1);
    ASSERT_TRUE(run.Shown("MenuUI/Screens/Tutorial/BoostUp"));
    run.Tap("UI/Screens/GameScreen/PauseHolder/PauseButton");
    ASSERT_TRUE(run.RunUntil(2, [&] { return run.CanPress("UI/Screens/Pause/InfoSheet/ResumeButton"); }));
    EXPECT_FALSE(run.Shown("MenuUI/Screens/Tutorial/BoostUp"));
    EXPECT_FALSE(run.Shown("MenuUI/Screens/Tutorial/BoostDown"));
}

// The title stands before its own still backdrop; a run swaps in the layers that scroll with the camera,
// and quitting brings the title's back.
TEST(MenusScene, TheTitleShowsItsBackdropAndARunTheScrollingLayers) {
    MenusRun run;
    eng::GameObject* title = run.scene.Find("/TitleBackdrop");
    eng::GameObject* layers = run.scene.Find("/Backgrounds");
    eng::GameObject* portal = run.scene.Find("/TitleScenery/TitlePortal");
    ASSERT_TRUE(title && layers && portal);
    auto onTitle = [&](bool expected) {
        EXPECT_EQ(title->activeInHierarchy(), expected);
        EXPECT_EQ(portal->activeInHierarchy(), expected);
        EXPECT_EQ(layers->activeInHierarchy(), !expected);
    };
    onTitle(true);
    const float stillX = title->child(0)->transform().position().x;
    run.Tap(kHandle);
    run.Tap(kSettingsButton);
    run.Run(1);  // the camera has glided to the settings
    EXPECT_EQ(title->child(0)->transform().position().x, stillX) << "the title's backdrop stands still";
    run.Tap(kSettingsClose);
    run.Run(1);
    run.TapTitle();
    onTitle(false);
    eng::GameObject* far = layers->child(0);
    const float cameraFrom = run.camera->transform().position().x;
    const float layerFrom = far->transform().position().x;
    run.Run(4);
    const float cameraMoved = run.camera->transform().position().x - cameraFrom;
    ASSERT_GT(cameraMoved, 10.0f);
    const float layerMoved = far->transform().position().x - layerFrom;
    EXPECT_GT(layerMoved, 0.5f * cameraMoved) << "the far hills follow the camera part of the way";
    EXPECT_LT(layerMoved, cameraMoved);
    run.Raise(ev::QUIT_CLICK_EVENT_NAME);
    run.Frames(1);
    onTitle(true);

    // The next run's layers follow again, though they were laid back while hidden.
    run.Run(2);
    run.TapTitle();
    onTitle(false);
    const float cameraAgain = run.camera->transform().position().x;
    const float layerAgain = far->transform().position().x;
    run.Run(4);
    EXPECT_GT(far->transform().position().x - layerAgain,
              0.5f * (run.camera->transform().position().x - cameraAgain));
}

// Away from the title the tab's balance is put away off the screen, not left showing under a notch at
// the edge beyond the interface; back on the title it shows again. The tab's buttons, too, show only
// while it is out.
TEST(MenusScene, TheBalanceOnTheTabHidesWhollyOnAPhoneWithANotch) {
    constexpr const char* kDecor = "MenuUI/Screens/MainMenu/TabDock/MainMenuTabDecor";
    MenusRun run;
    eng::Screen::SetSize(2340, 1080);
    run.ui->SetSafeArea(132, 40, 132, 0);
    run.Frames(1);
    auto onScreen = [&] {
        if (!run.Shown(kDecor)) return false;
        const eng::UiRect r = run.ui->Find(kDecor)->rect->screenRect();
        return r.x < eng::Screen::width() && r.x + r.w > 0;
    };
    EXPECT_TRUE(onScreen());
    EXPECT_FALSE(run.Shown(kShopButton)) << "the tab's buttons stay away while it is in";
    run.Tap(kHandle);
    run.Tap(kSettingsButton);
    run.Run(1);
    EXPECT_FALSE(onScreen()) << "at the settings";
    run.Tap(kSettingsClose);
    run.Run(1);
    EXPECT_TRUE(onScreen()) << "back on the title";
    EXPECT_FALSE(run.Shown(kSettingsButton));
}

// On a wide phone with a notch the shop's and the settings' panels stay inside the screen less its
// notch and corners: nothing under the notch, no close button cut off at the top.
TEST(MenusScene, TheMenuPanelsFitBetweenTheNotchAndTheCorners) {
    MenusRun run;
    eng::Screen::SetSize(2340, 1080);
    run.ui->SetSafeArea(132, 40, 132, 0);  // left, bottom, right, top
    run.Frames(1);
    auto inside = [&](const char* path) {
        ASSERT_TRUE(run.Shown(path)) << path;
        const eng::UiRect r = run.ui->Find(path)->rect->screenRect();
        EXPECT_GE(r.x, 132) << path;
        EXPECT_LE(r.x + r.w, 2340 - 132) << path;
        EXPECT_GE(r.y, 40) << path;
        EXPECT_LE(r.y + r.h, 1080) << path;
    };
    run.OpenShop();
    inside("MenuUI/Screens/Shop/Panel");
    run.Tap(kShopClose);
    run.Run(1);
    run.Tap(kHandle);
    run.Tap(kSettingsButton);
    run.Run(1);
    inside("MenuUI/Screens/Settings/Panel");
}

// The handle's arrow points the way a press slides the tab: out while it is in, back in while it is out,
// and in again when the title comes back from the settings.
TEST(MenusScene, TheTabsHandlePointsTheWayItSlides) {
    MenusRun run;
    auto* arrow = run.scene.Find("/MenuUI/Screens/MainMenu/TabDock/MainMenuTab/Handle/Label");
    ASSERT_NE(arrow, nullptr);
    auto shows = [&] { return arrow->GetComponent<eng::Text>()->text; };
    EXPECT_EQ(shows(), "<");
    run.Tap(kHandle);
    EXPECT_EQ(shows(), ">");
    run.Tap(kHandle);
    EXPECT_EQ(shows(), "<");
    run.Tap(kHandle);
    run.Tap(kSettingsButton);
    run.Tap(kSettingsClose);
    run.Run(1);
    EXPECT_EQ(shows(), "<");
}

// At every menu place and on every screen shape the sky fills the view: no strip of bare background
// colour at an edge of a tall phone, and none after a run is quit.
TEST(MenusScene, TheSkyFillsTheViewAtEveryMenuPlace) {
    for (auto [width, height] : {std::pair{1920, 1080}, std::pair{2340, 1080}, std::pair{1440, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        MenusRun run;
        eng::Screen::SetSize(width, height);
        eng::GameObject* sky = run.scene.Find("/Sky");
        ASSERT_NE(sky, nullptr);
        auto skyCoversTheView = [&](const char* place) {
            run.Run(1);  // the camera has glided there
            const eng::Camera* cam = run.camera->GetComponent<eng::Camera>();
            eng::Bounds drawn;
            bool any = false;
            for (size_t t = 0; t < sky->childCount(); ++t) {
                auto* tile = sky->child(t)->GetComponent<eng::SpriteRenderer>();
                if (!tile || !tile->gameObject()->activeInHierarchy()) continue;
                const eng::Bounds b = tile->bounds();
                if (!any) drawn = b;
                drawn.Encapsulate(b.Min());
                drawn.Encapsulate(b.Max());
                any = true;
            }
            ASSERT_TRUE(any) << place;
            const eng::Vec3 at = run.camera->transform().position();
            const eng::Vec2 half{cam->aspect() * cam->orthographicSize, cam->orthographicSize};
            EXPECT_LE(drawn.Min().x, at.x - half.x) << place;
            EXPECT_GE(drawn.Max().x, at.x + half.x) << place;
            EXPECT_LE(drawn.Min().y, at.y - half.y) << place;
            EXPECT_GE(drawn.Max().y, at.y + half.y) << place;
        };
        skyCoversTheView("title");
        run.Tap(kHandle);
        run.Tap(kSettingsButton);
        skyCoversTheView("settings");
        run.Tap(kCredits);
        skyCoversTheView("credits");
        run.Tap(kCreditsClose);
        run.Run(1);
        run.Tap(kSettingsClose);
        skyCoversTheView("title again");
        run.OpenShop();
        skyCoversTheView("shop");
        // Back on the title from a run that carried the sky far along.
        run.Tap(kShopClose);
        run.Run(1);
        run.TapTitle();
        run.Run(7);  // some 60 metres on
        run.Tap("UI/Screens/GameScreen/PauseHolder/PauseButton");
        run.Frames(20);
        run.Tap("UI/Screens/Pause/InfoSheet/QuitButton");
        run.Frames(60);  // the quit waits one fade in real time
        ASSERT_TRUE(run.Shown(kTapArea));
        ASSERT_GT(eng::Time::timeScale(), 0);
        skyCoversTheView("title after a run");
    }
}

TEST(MenusScene, TheShopSellsUpgradesAndTheSkinRowByRowAndSavesEachPurchase) {
    MenusRun run;
    run.persistent->UpdateCoins(2000);
    run.raised.clear();
    run.OpenShop();
    // The tab's trip: starting is off, the camera went to the shop's place and zoomed in.
    EXPECT_FALSE(run.menu->CanStart());
    EXPECT_TRUE(run.menu->TabHidden);
    const auto open = std::find(run.raised.begin(), run.raised.end(), ev::SHOP_OPEN_EVENT_NAME);
    ASSERT_NE(open, run.raised.end());
    EXPECT_NE(std::find(open, run.raised.end(), ev::CAMERA_MOVED_EVENT_NAME), run.raised.end());
    const eng::Vec3 at = run.camera->transform().position();
    EXPECT_NEAR(at.x, run.Place(2).x, 1e-3);
    EXPECT_NEAR(at.y, run.Place(2).y, 1e-3);
    EXPECT_NEAR(run.Size(), CameraSettings::SHOP_SIZE, 1e-3);

    ShopElement& magnet = run.Row("MagnetizerPowerup");
    ShopElement& zombie = run.Row("ZombieSkin");
    struct Step {
        ShopElement* row;
        RowLooks after;
        int balance;
    };
    const Step steps[] = {
        {nullptr, {"Magnetizer ", "Unlock", "250", 40, 0, true}, 2000},
        {&magnet, {"Magnetizer I", "Upgrade", "300", 40, 1, true}, 1750},
        {&magnet, {"Magnetizer II", "Upgrade", "360", 40, 2, true}, 1450},
    };
    for (const Step& s : steps) {
        if (s.row) run.TapRow(*s.row);
        const RowLooks l = Looks(magnet);
        SCOPED_TRACE(l.name);
        EXPECT_EQ(l.name, s.after.name);
        EXPECT_EQ(l.label, s.after.label);
        EXPECT_EQ(l.price, s.after.price);
        EXPECT_EQ(l.lit, s.after.lit);
        EXPECT_EQ(l.badge, s.after.badge);
        EXPECT_EQ(run.persistent->GetTotalCoins(), s.balance);
        eng::Text* total = run.shop->TotalCoins;
        EXPECT_EQ(total->text, std::to_string(s.balance));
    }
    // The skin: bought it is at its top level and worn; each press then takes it off or puts it on.
    EXPECT_EQ(Looks(zombie).name, "Zombie ");
    EXPECT_EQ(Looks(zombie).label, "Unlock");
    EXPECT_EQ(Looks(zombie).price, "1000");
    run.TapRow(zombie);
    EXPECT_EQ(Looks(zombie).label, "Unequip");
    EXPECT_EQ(Looks(zombie).labelSize, ShopElement::MAX_LABEL_FONT_SIZE);
    EXPECT_FALSE(Looks(zombie).badge);
    EXPECT_EQ(static_cast<ItemData*>(run.persistent->EquippedSkin), zombie.item());
    run.TapRow(zombie);
    EXPECT_EQ(Looks(zombie).label, "Equip");
    EXPECT_EQ(run.persistent->EquippedSkin, nullptr);
    EXPECT_EQ(run.persistent->GetTotalCoins(), 450);
    // Too dear now: a press buys nothing.
    ShopElement& barrier = run.Row("BarrierPowerup");
    run.TapRow(barrier);
    EXPECT_EQ(Looks(barrier).label, "Unlock");
    EXPECT_EQ(run.persistent->GetTotalCoins(), 450);

    // Balance, levels and the skin reach the save together.
    auto* save = run.scene.FindObjectOfType<SaveDataManager>();
    ASSERT_TRUE(save->FinishWrites());
    const SaveData file = testsupport::ReadSaveFile(run.dataDir.path().string());
    EXPECT_EQ(file.Coins, 450);
    EXPECT_EQ(file.MagnetizerLevel, 2);
    EXPECT_EQ(file.MagnetizerCost, 360);  // the next level's price
    EXPECT_TRUE(file.UnlockedZombieSkin);

    // Closing: the close event, the trip back to the title, and starting allowed again with the tab back.
    run.raised.clear();
    run.Tap(kShopClose);
    ASSERT_GE(run.raised.size(), 2u);
    EXPECT_EQ(run.raised[0], ev::SHOP_CLOSE_EVENT_NAME);
    EXPECT_EQ(run.raised[1], ev::CAMERA_MOVED_EVENT_NAME);
    EXPECT_EQ(run.places->CurrCamDestination, CameraSettings::CamDestination::Title);
    run.Run(1.6f);
    EXPECT_NEAR(run.camera->transform().position().x, run.Place(0).x, 1e-3);
    EXPECT_NEAR(run.Size(), CameraSettings::TITLE_SIZE, 1e-3);
    EXPECT_TRUE(run.menu->CanStart());
    EXPECT_FALSE(run.menu->TabHidden);
    EXPECT_TRUE(run.Shown("MenuUI/Screens/MainMenu/GameTitle/Logo"));
}

TEST(MenusScene, AMaxedRowSaysMaxAndAPressThereBuysNothing) {
    MenusRun run;
    run.persistent->UpdateCoins(100000);
    run.OpenShop();
    ShopElement& magnet = run.Row("MagnetizerPowerup");
    for (int i = 0; i < 6; ++i) run.TapRow(magnet);  // the sixth press is at the top level
    const RowLooks l = Looks(magnet);
    EXPECT_EQ(l.name, "Magnetizer V");
    EXPECT_EQ(l.label, "MAX");
    EXPECT_EQ(l.labelSize, ShopElement::MAX_LABEL_FONT_SIZE);
    EXPECT_EQ(l.lit, 5);
    EXPECT_FALSE(l.badge);
    EXPECT_EQ(run.persistent->GetTotalCoins(), 100000 - (250 + 300 + 360 + 432 + 518));
}

TEST(MenusScene, TheSoundSwitchOfTheSettingsIsKeptAcrossRestartsOfTheProgram) {
    testsupport::ScratchDir saves("saves");
    {
        MenusRun run(saves.path());
        run.raised.clear();
        run.Tap(kHandle);
        run.Tap(kSettingsButton);
        EXPECT_FALSE(run.menu->CanStart());
        run.Tap(kSfx);
        EXPECT_TRUE(run.Shown(kSfxOff));
        EXPECT_FALSE(SettingsFile::Load(saves.path().string()).sfx);
        EXPECT_TRUE(SettingsFile::Load(saves.path().string()).music);
        run.Tap(kSettingsClose);
        EXPECT_TRUE(run.menu->CanStart());
        run.raised.clear();
        run.TapTitle();
        ASSERT_FALSE(run.raised.empty());
        EXPECT_EQ(run.raised[0], ev::START_CLICK_EVENT_NAME) << "closing the settings allows starting again";
    }
    MenusRun again(saves.path());
    again.Tap(kHandle);
    again.Tap(kSettingsButton);
    ASSERT_TRUE(again.RunUntil(2, [&] { return again.CanPress(kSfx); }));
    EXPECT_TRUE(again.Shown(kSfxOff)) << "the switch shows the sound it left off";
}

TEST(MenusScene, TheCreditsRollUntilATouchStopsThemAndRollAgainWhenReopened) {
    MenusRun run;
    run.Tap(kHandle);
    run.Tap(kSettingsButton);
    run.Tap(kCredits);
    auto* credits = run.scene.FindObjectOfType<Credits>(true);
    ASSERT_TRUE(credits->IsRolling());
    EXPECT_EQ(run.places->CurrCamDestination, CameraSettings::CamDestination::Credits);
    eng::RectTransform* roll = credits->ScrollRect->content;
    run.Run(2);
    const float moved = roll->anchoredPosition().y - credits->StartPos().y;
    EXPECT_NEAR(moved, (credits->EndPos().y - credits->StartPos().y) * 2 / credits->RollTime, 8);
    // A touch on the roll stops it where it is.
    run.TapAt(credits->ScrollRect->gameObject()->GetComponent<eng::RectTransform>()->screenRect().Center());
    EXPECT_FALSE(credits->IsRolling());
    const float stopped = roll->anchoredPosition().y;
    run.Run(1);
    EXPECT_EQ(roll->anchoredPosition().y, stopped);
    run.Tap(kCreditsClose);
    EXPECT_FALSE(credits->IsRolling());
    EXPECT_EQ(run.places->CurrCamDestination, CameraSettings::CamDestination::Settings);
    run.Run(1);  // the roll's panel has slid out
    run.Tap(kCredits);
    EXPECT_TRUE(credits->IsRolling());
}

TEST(MenusScene, TheSummarysShopOpensOverTheRunWithoutMovingTheCamera) {
    MenusRun run;
    run.TapTitle();
    int deaths = 0;
    run.Listen(ev::DEATH_EVENT_NAME, [&] { ++deaths; });
    ASSERT_TRUE(run.RunUntil(60, [&] { return deaths > 0; }));  // no steering: the course ends the run
    const char* summaryShop = "UI/Screens/DeathSummary/Panel/ShopButton";
    run.Tap(summaryShop);
    ASSERT_TRUE(run.RunUntil(2, [&] { return run.shop->IsOpen() && run.CanPress(kShopClose); }));
    const eng::Vec3 at = run.camera->transform().position();
    run.Run(1);
    EXPECT_EQ(run.camera->transform().position().x, at.x) << "the run's camera stays where the run ended";
    run.Tap(kShopClose);
    run.Run(1);
    EXPECT_FALSE(run.shop->IsOpen());
    EXPECT_FALSE(run.menu->gameObject()->activeSelf()) << "the title stays away over the summary";
    EXPECT_TRUE(run.CanPress("UI/Screens/DeathSummary/Panel/RestartButton"));
}

// The program itself, scripted: the title, the shop, a purchase, back, a run, its death, the summary and a
// restart; the save holds the purchase and the run afterwards.
TEST(MenusScene, AScriptedSessionBuysTheMagnetThenPlaysDiesAndRestarts) {
    testsupport::ScratchDir scratch("session");
    // Frames at 60 a second: the tab, the shop, the magnet's row, back; a tap on the title; with no
    // steering the character runs into the course and dies about half a minute in; the summary restarts.
    std::ofstream(scratch.File("in.txt"))
        << "30 press Handle\n"
           "60 press ShopButton\n"
           "200 press MenuUI/Screens/Shop/Panel/RowsView/Rows/ShopRow/ActionButton\n"
           "230 press MenuUI/Screens/Shop/Panel/Header/CloseButton\n"
           "400 down 0 50% 50%\n"
           "401 up 0\n"
           "2300 press UI/Screens/DeathSummary/Panel/RestartButton\n";
    app::Options o;
    o.seconds = 45;
    o.grantCoins = 400;
    o.inputFile = scratch.File("in.txt");
    o.dataDir = scratch.File("data");
    std::ostringstream err;
    const nlohmann::json summary = testsupport::RunProgram(o, err);
    ASSERT_TRUE(summary.contains("deaths")) << err.str();
    EXPECT_EQ(summary["deaths"].get<int>(), 1);
    EXPECT_LT(summary["distance"].get<int>(), summary["best_distance"].get<int>())
        << "a new run after the restart";
    const SaveData file = testsupport::ReadSaveFile(scratch.File("data"));
    EXPECT_EQ(file.MagnetizerLevel, 1);
    EXPECT_TRUE(file.UnlockedMagnetizer);
    EXPECT_EQ(file.Coins, summary["balance"].get<int>());
    EXPECT_EQ(file.Coins, 400 - 250 + file.totalCoinsCollected)
        << "granted, spent, and the run's coins banked";
}

TEST(MenusScene, BuyPressesTheNamedItemOnceOrStopsWithOneLine) {
    struct Case {
        std::vector<std::string> buy;
        int grant, code, level;
        const char* message;
    };
    const Case cases[] = {
        {{"MagnetizerPowerup", "MagnetizerPowerup"}, 600, 0, 2, ""},
        {{"NoSuchItem"}, 600, 2, 0, "runner: --buy NoSuchItem: no shop item is named 'NoSuchItem'"},
        {{"MagnetizerPowerup"}, 100, 2, 0, "costs 250 coins and the balance is 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buy.front());
        testsupport::ScratchDir scratch("buy");
        app::Options o;
        o.headless = true;
        o.seconds = 1;
        o.grantCoins = c.grant;
        o.buy = c.buy;
        o.dataDir = scratch.File("data");
        std::ostringstream out, err;
        EXPECT_EQ(testsupport::RunProgram(o, out, err), c.code) << err.str();
        const std::string e = err.str();
        EXPECT_NE(e.find(c.message), std::string::npos) << e;
        if (c.code == 0) {
            EXPECT_EQ(testsupport::ReadSaveFile(scratch.File("data")).MagnetizerLevel, c.level);
        } else {
            EXPECT_EQ(e.find('\n'), e.size() - 1) << "one line: " << e;
        }
    }
}

}  // namespace
