/*
 * Draws the shipped scenes into a small off-screen picture and checks the result through the log,
 * the renderer's count and the pixels. Each test starts SDL's video subsystem first and skips
 * itself where that fails. The game then lives in an inner block, so it is destroyed before the
 * subsystem is quit at the end. Drawing happens during a loop tick, so positions are set before
 * the tick and the picture is read after it. Two tests save a screenshot into the game's data
 * directory and load it back; the loading-screen test relies on the log and the camera lookup
 * alone.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/LogCapture.h"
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
        // The shake part runs only if the camera carries the controller and has a parent, since
        // the parent's local position is what gets compared. The comparison is exact, so even a
        // tiny leftover offset after the 30 ticks (half a second) fails.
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
        // RGBA32 fixes the byte order as R, G, B, A on every platform, which the x * 4 indexing
        // below depends on. The conversion returns a new surface, so the loaded one can be freed
        // at once.
        SDL_Surface* pic = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        ASSERT_NE(pic, nullptr);
        // Something other than the sky is on the picture.
        const auto* first = static_cast<const uint8_t*>(pic->pixels);
        // Counts pixels whose red, green or blue differs from the top-left pixel; alpha is
        // ignored. Rows are stepped by pitch, which may be larger than w * 4.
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

// The loading screen, drawn every frame in a window, has a view of its own: no error line, its backdrop
// fills the picture.
TEST(ShippedSceneDraw, TheLoadingScreenDrawsWithoutAnError) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    {
        testsupport::ShippedGame game;
        game.LoadScene(testsupport::ShippedGame::AssetsDir() / "scenes" / "loading.json");
        eng::Renderer& renderer = game.scene.Service<eng::Renderer>();
        ASSERT_TRUE(renderer.UseOffscreen(192, 108));
        eng::LogCapture log;
        game.Frames(3);
        // The failure message shows the first captured line, and the empty check keeps front()
        // from being called on an empty list.
        EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().front().text);
        EXPECT_NE(eng::Camera::Main(game.scene), nullptr);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The boss's roar shakes the camera by up to 2.5 units: even then the bottom of the view is earth under
// the floor and its top rock above the ceiling, never the world's edge.
TEST(ShippedSceneDraw, ShakenAsHardAsTheRoarTheViewStaysInsideTheWorld) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    {
        testsupport::ShippedGame game;
        game.LoadScene();
        eng::Renderer& renderer = game.scene.Service<eng::Renderer>();
        ASSERT_TRUE(renderer.UseOffscreen(192, 108));
        eng::Camera* camera = eng::Camera::Main(game.scene);
        ASSERT_NE(camera, nullptr);
        eng::GameObject* rig = camera->gameObject()->parent();
        ASSERT_NE(rig, nullptr);
        for (int i = 0; i < 10; ++i) game.loop.Tick(1.0f / 60);
        const eng::Vec3 rest = rig->transform().localPosition();

        struct Rgb {
            int r, g, b;
        };
        // Offsets are added to the saved rest position, so successive calls don't add up. The
        // sample is the middle pixel of the bottom or top row. A picture that can't be loaded
        // yields -1 in each channel, which near() rejects for both colours: against 0x24 (36) the
        // difference is 37.
        auto rowColour = [&](float dy, bool bottom) {
            rig->transform().SetLocalPosition(rest + eng::Vec3{0, dy, 0});
            game.loop.Tick(1.0f / 60);
            const fs::path shot = game.dataDir.path() / "shaken.png";
            EXPECT_TRUE(renderer.SaveScreenshot(shot.string()));
            SDL_Surface* raw = IMG_Load(shot.string().c_str());
            SDL_Surface* pic = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
            if (raw) SDL_FreeSurface(raw);
            Rgb c{-1, -1, -1};
            if (!pic) return c;
            const auto* row =
                static_cast<const uint8_t*>(pic->pixels) + (bottom ? pic->h - 1 : 0) * pic->pitch;
            const auto* p = row + (pic->w / 2) * 4;
            c = {p[0], p[1], p[2]};
            SDL_FreeSurface(pic);
            return c;
        };
        // Each channel must be less than 24 away, so a wanted red of 0x24 (36) accepts 13 to 59.
        auto near = [](Rgb c, Rgb want) {
            return std::abs(c.r - want.r) < 24 && std::abs(c.g - want.g) < 24 && std::abs(c.b - want.b) < 24;
        };
        const Rgb earth = rowColour(-2.5f, true);
        EXPECT_TRUE(near(earth, {0x24, 0x1a, 0x1c})) << earth.r << "," << earth.g << "," << earth.b;
        const Rgb rock = rowColour(2.5f, false);
        EXPECT_TRUE(near(rock, {0x2a, 0x24, 0x40})) << rock.r << "," << rock.g << "," << rock.b;
        rig->transform().SetLocalPosition(rest);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
