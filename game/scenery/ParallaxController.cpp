#include "game/scenery/ParallaxController.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scenery/WorldBackgrounds.h"
#include "game/scenery/WorldData.h"

namespace game {

namespace {
constexpr float kSpeedHoldSeconds = 0.035f;
// Long enough for the run camera to glide back from any distance to the start.
constexpr float kResetHoldSeconds = 5.0f;
// How far a tile may sit from its place in the row (as laid out in the data) and still count as in it.
constexpr float kLayoutTolerance = 1e-3f;
}  // namespace

void ParallaxController::Awake() {
    startParallaxSpeed = ParallaxSpeed;
}

void ParallaxController::OnEnable() {
    // A layer shown again (a world with more layers) must not jump by all the camera did while hidden.
    lastCameraX = CameraX();
}

void ParallaxController::CollectTiles() {
    eng::GameObject* self = gameObject();
    tiles.clear();
    startTilePositions.clear();
    for (size_t i = 0; i < self->childCount(); ++i) {
        tiles.push_back(self->child(i));
        startTilePositions.push_back(self->child(i)->transform().localPosition());
    }
}

void ParallaxController::Start() {
    eng::GameObject* self = gameObject();
    lastCameraX = CameraX();
    CollectTiles();
    leftIndex = 0;
    rightIndex = tileCount() - 1;
    holdForCamera = false;
    if (!CameraTransform)
        eng::Log::Error("ERROR: ParallaxController on " + self->name() + " has no CameraTransform.");
    if (!(BackgroundSize > 0)) {
        eng::Log::Error("ERROR: ParallaxController on " + self->name() + " needs a BackgroundSize above 0.");
        tiles.clear();  // nothing to wrap
    }
    // The wrap works from the ends of the row: the tiles must lie left to right, one tile width apart.
    for (size_t i = 1; i < tiles.size(); ++i) {
        float step = startTilePositions[i].x - startTilePositions[i - 1].x;
        if (std::fabs(step - BackgroundSize) > kLayoutTolerance) {
            eng::Log::Error("ERROR: ParallaxController on " + self->name() + ": tile " + std::to_string(i) +
                            " is not one BackgroundSize to the right of the one before it.");
            tiles.clear();
            break;
        }
    }
}

float ParallaxController::CameraX() const {
    return CameraTransform ? CameraTransform->transform().position().x : 0.0f;
}

float ParallaxController::TileX(int index) const {
    return tile(index)->transform().position().x;
}

void ParallaxController::LateUpdate() {
    if (tiles.empty() || !CameraTransform) return;
    const float cameraX = CameraX();
    if (holdForCamera) {
        // Held until the camera is over the row again; one that has not come back by the time-out is
        // not coming, and the row goes after it.
        holdSeconds += eng::Time::deltaTime();
        const float half = 0.5f * BackgroundSize;
        const bool over = cameraX >= TileX(leftIndex) - half && cameraX <= TileX(rightIndex) + half;
        if (over || holdSeconds >= kResetHoldSeconds) holdForCamera = false;
    }
    if (CanParallaxToCam && !holdForCamera) {
        eng::Transform& t = transform();
        eng::Vec3 p = t.position();
        p.x += (cameraX - lastCameraX) * ParallaxSpeed;
        if (!ExcludeFromYPos) p.y = YPosition;
        t.SetPosition(p);
        if (FarFromTheEnds(t, cameraX, p.x)) {
            lastCameraX = cameraX;
            return;
        }
        // The ends' places, read once: the catch-up and the wrap look at the same row.
        const float left = TileX(leftIndex), right = TileX(rightIndex);
        SeeEnds(left, right, p.x);
        if (!CatchUp(cameraX, left, right)) {
            if (cameraX < left + viewZone) ScrollLeft();
            if (cameraX > right - viewZone) ScrollRight();
        }
    }
    lastCameraX = cameraX;
}

namespace {
bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
}  // namespace

void ParallaxController::SeeEnds(float leftX, float rightX, float layerX) {
    const eng::Transform& t = transform();
    seen.valid = true;
    seen.left = leftIndex;
    seen.right = rightIndex;
    seen.leftTile = &tile(leftIndex)->transform();
    seen.rightTile = &tile(rightIndex)->transform();
    seen.leftVersion = seen.leftTile->version();
    seen.rightVersion = seen.rightTile->version();
    seen.leftX = leftX;
    seen.rightX = rightX;
    seen.layerX = layerX;
    seen.localScale = t.localScale();
    seen.localRotation = t.localRotation();
    seen.ancestors = 0;
    for (const eng::Transform* a = t.parent(); a; a = a->parent()) {
        if (seen.ancestors == EndsSeen::kAncestors) {
            seen.valid = false;  // too deep to keep track of
            return;
        }
        seen.ancestor[seen.ancestors] = a;
        seen.ancestorVersion[seen.ancestors] = a->version();
        ++seen.ancestors;
    }
}

bool ParallaxController::FarFromTheEnds(const eng::Transform& layer, float cameraX, float layerX) const {
    if (!seen.valid || seen.left != leftIndex || seen.right != rightIndex ||
        seen.leftTile->version() != seen.leftVersion || seen.rightTile->version() != seen.rightVersion)
        return false;
    const eng::Vec3 scale = layer.localScale();
    if (!SameBits(scale.x, seen.localScale.x) || !SameBits(scale.y, seen.localScale.y) ||
        !SameBits(scale.z, seen.localScale.z) || !SameBits(layer.localRotation(), seen.localRotation))
        return false;
    // A new parent counts as a change of the transform, so while each ancestor's version stands, the
    // one above it is still the same (and alive).
    if (seen.ancestors > 0 ? layer.parent() != seen.ancestor[0] : layer.parent() != nullptr) return false;
    for (int n = 0; n < seen.ancestors; ++n)
        if (seen.ancestor[n]->version() != seen.ancestorVersion[n]) return false;
    // The ends as they would read now, but for rounding: a few steps of the last bit of the largest
    // coordinate, far inside the margin.
    const float shift = layerX - seen.layerX;
    const float left = seen.leftX + shift, right = seen.rightX + shift;
    const float margin = 0.5f + 1e-5f * (std::fabs(cameraX) + std::fabs(left) + std::fabs(right));
    return cameraX >= left + viewZone + margin && cameraX <= right - viewZone - margin;
}

bool ParallaxController::CatchUp(float cameraX, float leftX, float rightX) {
    const int count = tileCount();
    const float row = BackgroundSize * static_cast<float>(count);
    if (cameraX <= rightX + row && cameraX >= leftX - row) return false;
    // Slots of the row in the layer's own space, counted from where the left end is now.
    const float leftLocal = tile(leftIndex)->transform().localPosition().x;
    const float cameraLocal = transform().InverseTransformPoint({cameraX, 0, 0}).x;
    const double centre = std::round((static_cast<double>(cameraLocal) - leftLocal) / BackgroundSize);
    const double first = centre - static_cast<double>((count - 1) / 2);
    for (int i = 0; i < count; ++i) {
        int index = (leftIndex + i) % count;
        eng::Transform& tt = tile(index)->transform();
        eng::Vec3 local = tt.localPosition();
        local.x = static_cast<float>(leftLocal + (first + i) * static_cast<double>(BackgroundSize));
        tt.SetLocalPosition(local);
        SwapSprite(index);
    }
    rightIndex = (leftIndex + count - 1) % count;
    return true;
}

// In the layer's own space, so a layer that is being shaken (the floor) keeps its spacing exactly.
void ParallaxController::MoveTile(int index, int dir) {
    const int end = dir < 0 ? leftIndex : rightIndex;
    eng::Transform& t = tile(index)->transform();
    eng::Vec3 local = t.localPosition();
    local.x = tile(end)->transform().localPosition().x + (dir < 0 ? -BackgroundSize : BackgroundSize);
    t.SetLocalPosition(local);
    SwapSprite(index);
}

void ParallaxController::SwapSprite(int index) {
    if (!CanSwapSprite || BackgroundSprites.empty()) return;
    if (auto* r = tile(index)->GetComponent<eng::SpriteRenderer>()) r->sprite = GetRandomBackgroundSprite();
}

void ParallaxController::ScrollRight() {
    if (tiles.empty()) return;
    MoveTile(leftIndex, 1);
    rightIndex = leftIndex;
    leftIndex = (leftIndex + 1) % tileCount();
}

void ParallaxController::ScrollLeft() {
    if (tiles.empty()) return;
    MoveTile(rightIndex, -1);
    leftIndex = rightIndex;
    rightIndex = rightIndex - 1 < 0 ? tileCount() - 1 : rightIndex - 1;
}

// World position of the next tile beyond one end of the row, at the row's own height.
eng::Vec3 ParallaxController::GetNewLayerPosition(int dir) const {
    if (tiles.empty()) return transform().position();
    const int end = dir < 0 ? leftIndex : rightIndex;
    eng::Vec3 p = tile(end)->transform().position();
    p.x += dir < 0 ? -BackgroundSize : BackgroundSize;
    p.y = transform().position().y + tile(end)->transform().localPosition().y;
    return p;
}

eng::Vec3 ParallaxController::GetYOffset() const {
    return {transform().position().x, YPosition, 0};
}

void ParallaxController::SetParallaxSpeed(float newSpeed) {
    ParallaxSpeed = newSpeed;
    Invoke("ResetParallaxSpeed", kSpeedHoldSeconds);
}

eng::Sprite* ParallaxController::GetRandomBackgroundSprite() const {
    if (BackgroundSprites.empty()) return nullptr;
    return BackgroundSprites[static_cast<size_t>(
        eng::Random::Range(0, static_cast<int>(BackgroundSprites.size())))];
}

void ParallaxController::ReserveForWorlds(const WorldData& worldData) {
    const int i = gameObject()->SiblingIndex();
    size_t most = BackgroundSprites.size();
    for (const WorldBackgrounds* set : worldData.BackgroundSets)
        if (set && i >= 0 && static_cast<size_t>(i) < set->BackgroundLayers.size())
            most = std::max(most, set->BackgroundLayers[static_cast<size_t>(i)].LayerSprites.size());
    BackgroundSprites.reserve(most);
    tiles.reserve(gameObject()->childCount());
    startTilePositions.reserve(gameObject()->childCount());
}

void ParallaxController::SetParallaxValues(WorldData* worldData) {
    WorldBackgrounds* set = worldData ? worldData->CurrentBackgroundSet : nullptr;
    if (!set) {
        eng::Log::Error("ERROR: ParallaxController on " + gameObject()->name() +
                        " has no background set to apply.");
        return;
    }
    const int i = gameObject()->SiblingIndex();
    if (i < 0 || static_cast<size_t>(i) >= set->BackgroundLayers.size()) {
        eng::Log::Error("ERROR: ParallaxController on " + gameObject()->name() + ": the set " + set->name() +
                        " has no layer " + std::to_string(i));
        return;
    }
    const Backgrounds& layer = set->BackgroundLayers[static_cast<size_t>(i)];
    BackgroundSprites = layer.LayerSprites;
    const bool resized = BackgroundSize != set->BackgroundLength;
    BackgroundSize = set->BackgroundLength;
    startParallaxSpeed = ParallaxSpeed = layer.LayerSpeed;
    if (!ExcludeFromYPos) YPosition = layer.YPosition;
    if (tiles.empty()) CollectTiles();
    if (resized) RelayTiles();
    for (int t = 0; t < tileCount(); ++t)
        if (auto* r = tile(t)->GetComponent<eng::SpriteRenderer>()) r->sprite = GetRandomBackgroundSprite();
    SetParallaxSpeed(1);
}

void ParallaxController::RelayTiles() {
    if (tiles.empty() || !(BackgroundSize > 0)) return;
    const int count = tileCount();
    const float leftX = tile(leftIndex)->transform().localPosition().x;
    for (int i = 0; i < count; ++i) {
        eng::Transform& tt = tile((leftIndex + i) % count)->transform();
        eng::Vec3 local = tt.localPosition();
        local.x = leftX + static_cast<float>(i) * BackgroundSize;
        tt.SetLocalPosition(local);
    }
    rightIndex = (leftIndex + count - 1) % count;
    // The start layout goes with the new width, centred on the middle tile as laid out in the data.
    const float first = -static_cast<float>((count - 1) / 2) * BackgroundSize;
    for (int i = 0; i < count; ++i)
        startTilePositions[static_cast<size_t>(i)].x = first + static_cast<float>(i) * BackgroundSize;
}

void ParallaxController::ResetParallaxPosition() {
    eng::Transform& t = transform();
    eng::Vec3 p = t.localPosition();
    p.x = 0;
    if (!ExcludeFromYPos) p.y = YPosition;
    t.SetLocalPosition(p);
    for (size_t i = 0; i < tiles.size(); ++i) tiles[i]->transform().SetLocalPosition(startTilePositions[i]);
    leftIndex = 0;
    rightIndex = tileCount() - 1;
    lastCameraX = CameraX();
    holdForCamera = !tiles.empty();
    holdSeconds = 0;
}

ENG_REFLECT {
    eng::Reflect<ParallaxController>("ParallaxController")
        .Field("BackgroundSize", &ParallaxController::BackgroundSize, eng::NumberRange::Positive())
        .Field("ParallaxSpeed", &ParallaxController::ParallaxSpeed)
        .Field("YPosition", &ParallaxController::YPosition)
        .Field("BackgroundSprites", &ParallaxController::BackgroundSprites)
        .Field("CanSwapSprite", &ParallaxController::CanSwapSprite)
        .Field("ExcludeFromYPos", &ParallaxController::ExcludeFromYPos)
        .Field("CanParallaxToCam", &ParallaxController::CanParallaxToCam)
        .Field("CameraTransform", &ParallaxController::CameraTransform)
        .Field("viewZone", &ParallaxController::viewZone, eng::NumberRange::NonNegative())
        .Op("SetParallaxSpeed", &ParallaxController::SetParallaxSpeed)
        .Op("ResetParallaxSpeed", &ParallaxController::ResetParallaxSpeed)
        .Op("ResetParallaxPosition", &ParallaxController::ResetParallaxPosition)
        .Op("ToggleCanParallaxToCam", &ParallaxController::ToggleCanParallaxToCam)
        .Op("ScrollLeft", &ParallaxController::ScrollLeft)
        .Op("ScrollRight", &ParallaxController::ScrollRight);
}

}  // namespace game
