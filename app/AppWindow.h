#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace eng {
class AssetDatabase;
class Scene;
}  // namespace eng

namespace app {

// Where the game is drawn: a window on the display, or an off-screen picture for a headless
// screenshot. It owns the engine's window and points the scene's renderer at it. Failures come back
// as one line for the user rather than as log lines.
class AppWindow {
public:
    AppWindow(eng::Scene& scene, const std::string& assetsDir);
    ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    // A window on the display (SDL video must be up), of width x height (0: the default size).
    bool OpenWindow(int width, int height, std::string& error);
    // An off-screen picture of the screen's size; nothing is drawn until SetDrawing(true).
    bool OpenOffscreen(std::string& error);
    void SetDrawing(bool drawing);
    // Draws with the atlases in `dir` (empty: none), or with the generated shapes when `art` is off.
    void SetArt(const std::string& dir, bool art);
    // Makes the pictures of every sprite among the game's assets now, so no frame of the run loads one.
    void PrepareArt(const eng::AssetDatabase& assets);
    // Lets go of an atlas whose pictures no longer show.
    void ReleaseArt(std::string_view atlas);
    // Shows the frame just drawn.
    void Present();
    // Writes the last frame drawn as a PNG (call it before Present).
    bool SaveScreenshot(const std::string& file, std::string& error);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
