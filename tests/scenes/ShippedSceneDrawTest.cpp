#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/scenery/Game_Camera_Controller.h"
#include "tests/support/ShippedGame.h"

namespace fs = std::filesystem;

// The shipped game scene, run headless for a second and drawn once off-screen.
TEST(ShippedSceneDraw, RunDrawsSpritesAndShakesSettle) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    {
        testsupport::ShippedGame game;
        game.LoadScene();
        eng::Scene& scene = game.scene;
        eng::FrameLoop& loop = game.loop;
        eng::Renderer& renderer = scene.Service<eng::Renderer>();
        ASSERT_TRUE(renderer.UseOffscreen(192, 108));
        renderer.SetEnabled(false);  // as a headless run: only the last frame is drawn

        eng::Camera* camera = eng::Camera::Main(scene);
        ASSERT_NE(camera, nullptr);
        auto* rig = camera->gameObject()->GetComponent<game::Game_Camera_Controller>();
        eng::GameObject* parent = camera->gameObject()->parent();
        eng::LogCapture log;
        for (int i = 0; i < 30; ++i) loop.Tick(1.0f / 60);
        if (rig && parent) {
            const eng::Vec3 rest = parent->transform().localPosition();
            rig->ShakeCamera(0.3f, 0.5f);
            EXPECT_GT(eng::Tween::ActiveCount(scene), 0);
            for (int i = 0; i < 30; ++i) loop.Tick(1.0f / 60);
            EXPECT_EQ(parent->transform().localPosition(), rest);
        }

        renderer.SetEnabled(true);
        loop.Tick(1.0f / 60);
        EXPECT_GT(renderer.drawnLastFrame(), 0);
        EXPECT_EQ(log.ErrorCount(), 0);

        const fs::path shot = game.dataDir.path() / "shipped-scene.png";
        ASSERT_TRUE(renderer.SaveScreenshot(shot.string()));
        SDL_Surface* raw = IMG_Load(shot.string().c_str());
        ASSERT_NE(raw, nullptr);
        SDL_Surface* pic = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        ASSERT_NE(pic, nullptr);
        // Something other than the sky is on the picture.
        const auto* first = static_cast<const uint8_t*>(pic->pixels);
        int different = 0;
        for (int y = 0; y < pic->h; ++y) {
            const auto* row = first + y * pic->pitch;
            for (int x = 0; x < pic->w; ++x)
                if (row[x * 4] != first[0] || row[x * 4 + 1] != first[1] || row[x * 4 + 2] != first[2])
                    ++different;
        }
        EXPECT_GT(different, 20);
        SDL_FreeSurface(pic);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
