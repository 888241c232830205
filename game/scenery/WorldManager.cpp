/*
 * Moves the run from world to world and dresses the scene to match. A change first updates the
 * number in GameStats; SetBackgroundData then has WorldData choose the set for that number and
 * hands it to the layers, the sky, the floor and the camera. Atlas pages of the other worlds are
 * released only after that, once the scenery points at the new sprites. ReadyNextWorld is meant to
 * be called before a change, while the old world still shows.
 */
#include "game/scenery/WorldManager.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameStats.h"
#include "game/scenery/ParallaxController.h"
#include "game/scenery/WorldBackgrounds.h"
#include "game/scenery/WorldData.h"

namespace game {

namespace {

// Where the renderer has pages to hold: a run that draws.
eng::Renderer* DrawingRenderer(eng::Scene* scene) {
    auto* renderer = scene ? scene->FindService<eng::Renderer>() : nullptr;
    // A renderer without a target counts as no renderer, so callers skip their atlas work with a
    // single null test.
    return renderer && renderer->hasTarget() ? renderer : nullptr;
}

}  // namespace

void WorldManager::Start() {
    SetBackgroundData();
}

void WorldManager::OnWorldChanged() {
    if (!Stats) {
        eng::Log::Error("ERROR: WorldManager has no Stats; the world stays as it is.");
        return;
    }
    // The number must move before SetBackgroundData runs, because WorldData picks the set from it.
    Stats->IncrementCurrentWorld();
    Stats->SetBossCoinKillAmount();
    eng::Log::InfoFormat("WORLD MANAGER : world %d", Stats->GetCurrentWorld());
    SetBackgroundData();
}

void WorldManager::ResetWorldData() {
    // The scenery is dressed again even without Stats here, since WorldData reads the number
    // through its own Stats pointer.
    if (Stats) Stats->ResetCurrentWorld();
    SetBackgroundData();
}

void WorldManager::SetBackgroundData() {
    if (!WorldData) {
        eng::Log::Error("ERROR: WorldManager has no WorldData; the scenery stays as it is.");
        return;
    }
    // A world number out of range leaves the previous set in place, so the null test below catches
    // a null list entry or the case where no set had been chosen yet.
    WorldData->UpdateBackgroundSet();
    WorldBackgrounds* set = WorldData->CurrentBackgroundSet;
    if (!set) {
        eng::Log::Error("ERROR: WorldManager: WorldData has no background set for the current world.");
        return;
    }
    if (eng::GameObject* bg = BGContainer.Get()) {
        for (size_t i = 0; i < bg->childCount(); ++i) {
            eng::GameObject* layer = bg->child(i);
            // Every layer, shown in this world or not: the first call is at load.
            if (auto* parallax = layer->GetComponent<ParallaxController>())
                parallax->ReserveForWorlds(*WorldData);
            // Every layer is switched off before the set's own are switched on. Going from a set
            // of 5 layers to one of 3, children 3 and 4 would otherwise keep showing the old
            // world.
            layer->SetActive(false);
        }
        size_t layers = set->BackgroundLayers.size();
        if (layers > bg->childCount()) {
            eng::Log::Error("ERROR: WorldManager: the set " + set->name() + " has more layers than " +
                            bg->name() + " has children; the extra layers are not shown.");
            // With 6 layers and 4 children, only children 0 to 3 are shown and the loop below does
            // not ask for a child that is not there.
            layers = bg->childCount();
        }
        for (size_t i = 0; i < layers; ++i) {
            eng::GameObject* layer = bg->child(i);
            layer->SetActive(true);
            auto* parallax = layer->GetComponent<ParallaxController>();
            if (!parallax) {
                eng::Log::Error("ERROR: WorldManager: " + layer->name() + " has no ParallaxController.");
                // The child stays active as it is; only its parallax setup is skipped, and the
                // remaining layers still get theirs.
                continue;
            }
            parallax->SetEnabled(true);
            parallax->SetParallaxValues(WorldData);
        }
    } else {
        eng::Log::Error("ERROR: WorldManager has no BGContainer; no layers are shown.");
    }
    ShowOnChildren(SkyContainer.Get(), "SkyContainer", set->SkyBackdrop);
    ShowOnChildren(FloorContainer.Get(), "FloorContainer", set->Flooring);
    SetSkyboxColor();
    // This comes last because ShownOutsideScenery ignores sprites inside the three containers. Run
    // earlier, it could release a page that the sky or floor was still showing.
    HoldCurrentPagesOnly();
}

void WorldManager::HoldCurrentPagesOnly() {
    eng::Renderer* renderer = DrawingRenderer(scene());
    const WorldBackgrounds* current = WorldData ? WorldData->CurrentBackgroundSet : nullptr;
    if (!renderer || !current) return;
    // The current set's pages are asked for before any others are let go.
    current->ForEachAtlas([&](std::string_view atlas) { renderer->ShowAtlas(atlas); });
    for (const WorldBackgrounds* set : WorldData->BackgroundSets) {
        if (!set || set == current) continue;
        set->ForEachAtlas([&](std::string_view atlas) {
            // If the current set uses pages A and B and another set uses B and C, only C can go,
            // and only when no sprite outside the scenery shows it. Old sets that share a page may
            // each ask for its release.
            if (!current->UsesAtlas(atlas) && !ShownOutsideScenery(atlas)) renderer->ReleaseAtlas(atlas);
        });
    }
}

bool WorldManager::ShownOutsideScenery(std::string_view atlas) const {
    if (!scene()) return false;
    std::vector<eng::SpriteRenderer*> renderers;
    scene()->FindObjectsOfType(renderers);  // the title's backdrop, say, only while it shows
    const eng::GameObject* containers[] = {BGContainer.Get(), SkyContainer.Get(), FloorContainer.Get()};
    for (const eng::SpriteRenderer* r : renderers) {
        if (!r->sprite || r->sprite->atlas != atlas) continue;
        bool scenery = false;
        // The walk starts at the renderer's own object and climbs through its parents, so a sprite
        // nested at any depth in a container counts as scenery. A container that is not set
        // matches nothing.
        for (const eng::GameObject* o = r->gameObject(); o && !scenery; o = o->parent())
            for (const eng::GameObject* c : containers) scenery = scenery || (c && o == c);
        if (!scenery) return true;
    }
    return false;
}

void WorldManager::ReadyNextWorld() {
    eng::Renderer* renderer = DrawingRenderer(scene());
    // The empty list is ruled out here because the index below needs at least one entry.
    if (!renderer || !WorldData || !Stats || WorldData->BackgroundSets.empty()) return;
    // As GameStats moves on: past the last world the run goes back to the second.
    const int last = static_cast<int>(WorldData->BackgroundSets.size()) - 1;
    int next = Stats->GetCurrentWorld() + 1;
    // With 4 sets, world 2 readies world 3 and world 3 readies world 1. With a single set there is
    // no second world, so world 0 is readied.
    if (next > last) next = last >= 1 ? 1 : 0;
    if (const WorldBackgrounds* set = WorldData->BackgroundSets[static_cast<size_t>(next)])
        set->ForEachAtlas([&](std::string_view atlas) { renderer->ReadyAtlas(atlas); });
}

void WorldManager::ShowOnChildren(eng::GameObject* container, const char* what, eng::Sprite* sprite) {
    if (!container) {
        eng::Log::Error(std::string("ERROR: WorldManager has no ") + what + ".");
        return;
    }
    // Only direct children are changed, and those without a SpriteRenderer are passed over. A null
    // sprite is assigned too, which is why ShownOutsideScenery tests for one.
    for (size_t i = 0; i < container->childCount(); ++i)
        if (auto* r = container->child(i)->GetComponent<eng::SpriteRenderer>()) r->sprite = sprite;
}

void WorldManager::SetSkyboxColor() {
    WorldBackgrounds* set = WorldData ? WorldData->CurrentBackgroundSet : nullptr;
    eng::Camera* camera = scene() ? eng::Camera::Main(*scene()) : nullptr;
    // Returns without a message, as a scene without a main camera can still have its layers, sky
    // and floor dressed.
    if (!set || !camera) return;
    camera->backgroundColor = set->CamSkyboxColor;
}

std::string WorldManager::CheckSets(const game::WorldData& worlds, const eng::GameObject& bgContainer) {
    for (size_t n = 0; n < worlds.BackgroundSets.size(); ++n) {
        const WorldBackgrounds* set = worlds.BackgroundSets[n];
        if (!set) return "world " + std::to_string(n) + " of " + worlds.name() + " has no background set";
        // Only too many layers is an error: 4 layers on 5 children pass, since SetBackgroundData
        // hides the spare child, while 6 layers would lose one.
        if (set->BackgroundLayers.size() > bgContainer.childCount())
            return "the background set " + set->name() + " of world " + std::to_string(n) + " has " +
                   std::to_string(set->BackgroundLayers.size()) + " layers, but " + bgContainer.name() +
                   " has only " + std::to_string(bgContainer.childCount()) + " layer objects";
    }
    return {};
}

ENG_REFLECT {
    eng::Reflect<WorldManager>("WorldManager")
        .Field("WorldData", &WorldManager::WorldData)
        .Field("Stats", &WorldManager::Stats)
        .Field("BGContainer", &WorldManager::BGContainer)
        .Field("SkyContainer", &WorldManager::SkyContainer)
        .Field("FloorContainer", &WorldManager::FloorContainer)
        .Op("OnWorldChanged", &WorldManager::OnWorldChanged)
        .Op("ResetWorldData", &WorldManager::ResetWorldData)
        .Op("SetBackgroundData", &WorldManager::SetBackgroundData)
        .Op("SetSkyboxColor", &WorldManager::SetSkyboxColor)
        .Op("ReadyNextWorld", &WorldManager::ReadyNextWorld);
}

}  // namespace game
