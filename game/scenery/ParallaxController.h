#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Sprite;
class Transform;
}  // namespace eng

namespace game {

class WorldData;

// A horizontal layer of equal-width tiles (its children) that follows the camera by a fraction of its
// movement. When the camera comes within `viewZone` of the end tile in its direction of travel, the tile
// at the other end moves beyond it, so a few tiles cover an endless run. Layers that carry bodies (the
// floor, the ceiling) have speed 0: they stay put in the world and only their tiles move ahead.
class ParallaxController : public eng::Component {
public:
    // Configured.
    float BackgroundSize = 0;  // width of one tile: the step between neighbouring tiles
    float ParallaxSpeed = 0;   // 1: moves with the camera, 0: fixed in the world
    float YPosition = 0;
    std::vector<eng::Sprite*> BackgroundSprites;
    bool CanSwapSprite = true;  // a moved tile gets a random image from BackgroundSprites
    bool ExcludeFromYPos = false;
    bool CanParallaxToCam = false;
    eng::Ref<eng::GameObject> CameraTransform;
    float viewZone = 10;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

    void SetParallaxSpeed(float newSpeed);
    void ResetParallaxSpeed() { ParallaxSpeed = startParallaxSpeed; }
    // Takes this layer's images, tile width, speed and height from the current world's set (the layer's
    // index among its siblings picks the set's layer), gives every tile a fresh image and holds the layer
    // still against the camera for a moment.
    void SetParallaxValues(WorldData* worldData);
    // Makes room for what any world's values need, so that a portal's change of world (which may show
    // a layer for the first time) allocates nothing.
    void ReserveForWorlds(const WorldData& worldData);
    // Puts the layer and its tiles back where they started. The row then waits there while the camera
    // travels back to it, so the tiles are under the start (where the character is put back) and not
    // dragged along after the camera.
    void ResetParallaxPosition();
    void ToggleCanParallaxToCam() { CanParallaxToCam = !CanParallaxToCam; }
    eng::Sprite* GetRandomBackgroundSprite() const;
    eng::Vec3 GetYOffset() const;
    eng::Vec3 GetNewLayerPosition(int dir) const;
    void ScrollLeft();
    void ScrollRight();

    int tileCount() const { return static_cast<int>(tiles.size()); }
    eng::GameObject* tile(int i) const { return tiles[static_cast<size_t>(i)]; }
    int leftEnd() const { return leftIndex; }
    int rightEnd() const { return rightIndex; }
    bool waitingForCamera() const { return holdForCamera; }

protected:
    float CameraX() const;
    float TileX(int index) const;
    void MoveTile(int index, int dir);
    void SwapSprite(int index);
    // The tiles are collected before the first frame; a world's values may arrive before that.
    void CollectTiles();
    // Lays the row out again from its left end at the current tile width.
    void RelayTiles();
    // A camera further than the whole row from its end (moved by code, not by running) gets a whole
    // row laid around it at once, on the tiles' own spacing; a floor must never lag behind it.
    bool CatchUp(float cameraX, float leftX, float rightX);  // the row's end tiles' world x

    // Where the row's ends stood when last read. A moved layer's tiles have their places worked out
    // anew when read; while neither end tile nor the layer's own turn and scale nor any ancestor has
    // changed, they have only shifted with the layer, and a camera well inside the row needs no wrap
    // or catch-up: the frame does not read them.
    struct EndsSeen {
        static constexpr int kAncestors = 6;
        bool valid = false;
        int left = 0, right = 0;
        const eng::Transform* leftTile = nullptr;  // the tiles are the layer's children
        const eng::Transform* rightTile = nullptr;
        uint32_t leftVersion = 0, rightVersion = 0;
        float leftX = 0, rightX = 0, layerX = 0;
        eng::Vec3 localScale;
        float localRotation = 0;
        int ancestors = 0;
        const eng::Transform* ancestor[kAncestors] = {};
        uint32_t ancestorVersion[kAncestors] = {};
    };
    bool FarFromTheEnds(const eng::Transform& layer, float cameraX, float layerX) const;
    void SeeEnds(float leftX, float rightX, float layerX);

    std::vector<eng::GameObject*> tiles;
    std::vector<eng::Vec3> startTilePositions;  // local, as laid out in the data
    float lastCameraX = 0;
    int leftIndex = 0;
    int rightIndex = 0;
    float startParallaxSpeed = 0;
    bool holdForCamera = false;
    float holdSeconds = 0;
    EndsSeen seen;
};

}  // namespace game
