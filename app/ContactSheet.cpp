/*
 * Lays out the sprites and animation frames of an assets folder as a grid and saves it as one
 * picture. The assets are loaded first and listed as cells, whose count fixes the sheet's size. A
 * temporary scene then gets one camera and one object per cell, the renderer draws it off-screen,
 * and the labels are written over the result before it is saved. Bad or unfit data gives
 * kExitData, while drawing and writing failures give kExitEnvironment.
 */
#include "app/ContactSheet.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/data/ProjectLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace app {

namespace {

constexpr int kColumns = 10;
constexpr float kCell = 2.0f;          // world units a cell
constexpr float kPicture = 1.5f;       // the largest side of a picture in its cell
constexpr int kPixelsPerUnit = 96;     // 192-pixel cells: the art's 2x pages at about their size
constexpr float kLabelPixels = 26.0f;  // room under each picture for its name

// Points into the asset database, which must therefore outlive the cells and the scene built from
// them.
struct Cell {
    const eng::Sprite* sprite;
    std::string label;
};

}  // namespace

int WriteContactSheet(const std::filesystem::path& assetsDir, const std::filesystem::path& atlasDir,
                      const std::string& file, std::ostream& out, std::ostream& err) {
    eng::AssetDatabase assets;
    try {
        // Holds back the log lines of the load; a failure that throws is reported by the catch
        // below.
        eng::LogCapture quiet;
        eng::ProjectLoader::LoadAssets(assetsDir, assets);
        assets.EnableAll();
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return kExitData;
    }
    std::vector<Cell> cells;
    for (size_t i = 0; i < assets.size(); ++i)
        if (const auto* s = dynamic_cast<const eng::Sprite*>(assets.at(i))) cells.push_back({s, s->name()});
    // A second pass, so that the plain sprites come before the clip frames. A sprite used by a
    // clip appears again for each frame that shows it.
    for (size_t i = 0; i < assets.size(); ++i) {
        const auto* clip = dynamic_cast<const eng::AnimationClip*>(assets.at(i));
        if (!clip) continue;
        // Frames without a sprite get no cell, but the labels keep the frame's own number: a clip
        // "Run" with an empty frame 1 gives "Run 0" and "Run 2".
        for (int f = 0; f < clip->frameCount(); ++f)
            if (const eng::Sprite* s = clip->FrameSprite(f))
                cells.push_back({s, clip->name() + " " + std::to_string(f)});
    }
    if (cells.empty()) {
        err << "runner: --contact-sheet: " << assetsDir.string() << " has no sprites or clips\n";
        return kExitData;
    }

    // Rounds up so that a partly filled last row counts: 23 cells give (23 + 9) / 10 = 3 rows, and
    // a sheet of 1920 x 576 pixels.
    const int rows = static_cast<int>((cells.size() + kColumns - 1) / kColumns);
    const int width = kColumns * static_cast<int>(kCell * kPixelsPerUnit);
    const int height = rows * static_cast<int>(kCell * kPixelsPerUnit);
    // At 192 pixels a row, 42 rows (8064 pixels, 420 pictures) still fit; picture 421 would need
    // 8256.
    if (height > 8192) {
        err << "runner: --contact-sheet: " << cells.size() << " pictures do not fit on one sheet\n";
        return kExitData;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) SDL_ClearError();  // off-screen drawing needs no display
    // Failures from here on set this code instead of returning, so the scene is torn down and
    // SDL's video is quit on each path.
    int code = kExitOk;
    {
        eng::Screen::SetSize(width, height);
        eng::Scene scene;
        eng::GameObject* eye = scene.CreateObject("Camera");
        eye->SetTag("MainCamera");
        // The grid starts at the origin and grows right and down, hence the negative y. For 3 rows
        // the camera sits at (10, -3), the middle of a 20 x 6 unit sheet.
        eye->transform().SetPosition({kColumns * kCell * 0.5f, -rows * kCell * 0.5f, -10});
        auto* camera = eye->AddComponent<eng::Camera>();
        // Half the sheet's height in world units. With 3 rows the view is 6 units high over 576
        // pixels, which gives the 96 pixels per unit that the labels rely on.
        camera->orthographicSize = rows * kCell * 0.5f;
        camera->backgroundColor = {0.16f, 0.17f, 0.22f, 1};
        for (size_t i = 0; i < cells.size(); ++i) {
            const eng::Sprite& s = *cells[i].sprite;
            const float col = static_cast<float>(i % kColumns), row = static_cast<float>(i / kColumns);
            // The sizes are taken without their sign, so a negative one still gives a positive
            // scale.
            const float side = std::max(std::fabs(s.size.x), std::fabs(s.size.y));
            // Brings the longer side to 1.5 units, enlarging small pictures too: a 3 x 1 sprite is
            // scaled by 0.5 and a 0.5 x 0.5 one by 3. A sprite of no size keeps scale 1 to avoid
            // dividing by zero.
            const float fit = side > 0 ? kPicture / side : 1.0f;
            // The pivot sits at the position: place it so the picture's middle is the cell's.
            const float cx = (col + 0.5f) * kCell, cy = -(row + 0.42f) * kCell;
            // A centred pivot (0.5, 0.5) needs no shift. With the pivot at the bottom (y 0) and a
            // scaled height of 1.5, the object goes 0.75 below the picture's centre.
            eng::GameObject* o = scene.CreateObject(cells[i].label);
            o->transform().SetPosition(
                {cx + (s.pivot.x - 0.5f) * s.size.x * fit, cy + (s.pivot.y - 0.5f) * s.size.y * fit, 0});
            o->transform().SetLocalScale({fit, fit, 1});
            // The renderer component takes a mutable pointer, while the cells hold their sprites
            // as const.
            o->AddComponent<eng::SpriteRenderer>()->sprite = const_cast<eng::Sprite*>(&s);
        }
        eng::Renderer& renderer = scene.Service<eng::Renderer>();
        renderer.SetAssetsDir(assetsDir.string());
        if (!atlasDir.empty()) renderer.SetAtlasDir(atlasDir);
        if (!renderer.UseOffscreen(width, height)) {
            err << "runner: --contact-sheet: no off-screen picture of " << width << " x " << height << "\n";
            code = kExitEnvironment;
        } else {
            eng::LogCapture missing;  // a missing region shows as its shape; the sheet is for seeing that
            // The sprites go first, then the labels on top, then the save, so that the file holds
            // both.
            renderer.Draw();
            const float cellPx = kCell * kPixelsPerUnit;
            for (size_t i = 0; i < cells.size(); ++i) {
                const float x = static_cast<float>(i % kColumns) * cellPx + 6;
                // Pixels count down from the top, unlike the world's y. In the first row the label
                // is placed at 192 - 26 = 166, below the tallest picture, which ends near pixel
                // 153 because its centre is at 0.42 of the cell.
                const float y = static_cast<float>(i / kColumns + 1) * cellPx - kLabelPixels;
                renderer.DrawText(x, y, cells[i].label, {0.9f, 0.92f, 1, 1});
            }
            if (!renderer.SaveScreenshot(file)) {
                err << "runner: --contact-sheet: cannot write " << file << "\n";
                code = kExitEnvironment;
            } else {
                out << "runner: " << cells.size() << " pictures on " << file << "\n";
            }
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return code;
}

}  // namespace app
