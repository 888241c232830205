/*
 * Tests the loading screen: SceneManagement shows a picture from its list, waits, asks
 * SceneLoadService for the game scene and then carries the load's progress over to the bar.
 * LoadingScreen builds the parts by hand, and the test takes the request and reports progress in
 * place of the program. Frames are ticked explicitly at 1/60 s, so each wait is a number of
 * frames.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoadService.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/core/SceneManagement.h"

namespace {

using game::SceneManagement;

// The loading scene's parts in a bare scene, with the program's side of the load played by the test.
struct LoadingScreen {
    eng::Scene scene;
    eng::FrameLoop loop{scene};
    eng::SceneLoadService& loader = scene.Service<eng::SceneLoadService>();
    eng::Image* bar = nullptr;
    eng::Image* background = nullptr;
    SceneManagement* manager = nullptr;

    explicit LoadingScreen(const std::vector<eng::Sprite*>& pictures) {
        eng::Time::Reset();
        // Makes 0 and 1 the valid scene numbers; it has to be set before the manager asks for its
        // scene.
        loader.SetBuildSceneCount(2);
        bar = scene.CreateObject("Bar")->AddComponent<eng::Image>();
        bar->fillAmount = 0;
        background = scene.CreateObject("Background")->AddComponent<eng::Image>();
        eng::GameObject* o = scene.CreateObject("SceneManagement");
        manager = o->AddComponent<SceneManagement>();
        manager->LoadingBar = bar;
        manager->BackgroundImage = background;
        manager->PotentialBackgrounds = pictures;
    }
    ~LoadingScreen() { eng::Time::Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Tick(1.0 / 60.0);
    }
};

TEST(SceneManagementTest, APictureFromTheListWaitsAMomentThenAsksForTheGameScene) {
    eng::Sprite a, b, c;
    std::set<eng::Sprite*> shown;
    // The pick varies, hence the repeats: with even odds, the chance that one of three pictures is
    // missing after forty rounds is below one in a million.
    for (int i = 0; i < 40; ++i) {
        LoadingScreen one({&a});
        one.Frames(1);
        EXPECT_EQ(one.background->sprite, &a) << "one picture is always the one";
        LoadingScreen three({&a, &b, &c});
        three.Frames(1);
        shown.insert(three.background->sprite);
    }
    EXPECT_EQ(shown, (std::set<eng::Sprite*>{&a, &b, &c}));

    LoadingScreen s({&a});
    int index = -1;
    s.Frames(88);  // 1.5 s has not yet passed
    EXPECT_FALSE(s.loader.TakeRequest(index));
    // 88 frames make about 1.467 s and 91 make about 1.517 s, so the request has to fall in
    // between.
    s.Frames(3);
    ASSERT_TRUE(s.loader.TakeRequest(index));
    EXPECT_EQ(index, SceneManagement::GAME_SCENE);
    // Scene 0 is inside the build, so the refusal comes from the load already under way.
    EXPECT_FALSE(s.loader.LoadSceneAsync(0)) << "one load at a time";
}

TEST(SceneManagementTest, TheBarFollowsTheLoadAndIsFullAtNineTenths) {
    eng::Sprite a;
    LoadingScreen s({&a});
    s.Frames(91);
    int index = -1;
    ASSERT_TRUE(s.loader.TakeRequest(index));
    // The fill is progress / 0.9, held at 1: 0.45 gives 0.5, and 1.0 stays at 1.
    const std::pair<float, float> table[] = {{0.0f, 0.0f},    {0.1f, 0.1111f}, {0.45f, 0.5f},
                                             {0.8f, 0.8889f}, {0.9f, 1.0f},    {1.0f, 1.0f}};
    float last = 0;
    for (auto [progress, fill] : table) {
        s.loader.SetProgress(progress);
        s.Frames(1);
        EXPECT_NEAR(s.bar->fillAmount, fill, 1e-3) << "progress " << progress;
        EXPECT_GE(s.bar->fillAmount, last);
        last = s.bar->fillAmount;
    }
}

TEST(SceneManagementTest, ASceneNumberOutsideTheBuildIsRefused) {
    eng::Scene scene;
    auto& loader = scene.Service<eng::SceneLoadService>();
    loader.SetBuildSceneCount(2);
    int index = -1;
    for (int bad : {-1, 2, 99}) EXPECT_FALSE(loader.LoadSceneAsync(bad)) << bad;
    EXPECT_FALSE(loader.TakeRequest(index));
}

}  // namespace
