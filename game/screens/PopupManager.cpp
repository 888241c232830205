/*
 * Keeps two lists in step by index: the marker at position i belongs to the target at position i.
 * Targets are registered first, Start then makes a marker for each, and TryEnablingPopup copies
 * the targets' active state to their markers. The lists hold plain pointers, so targets and
 * markers must live as long as the manager uses them.
 */
#include "game/screens/PopupManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/ProjectLoader.h"
#include "engine/data/Reflect.h"
#include "game/screens/PopupObject.h"
#include "game/spawning/SpawningManager.h"

namespace game {

void PopupManager::AddTargetToPool(eng::GameObject* newTarget) {
    if (newTarget) allTargets.push_back(newTarget);
}

PopupObject* PopupManager::MakeMarker(eng::GameObject* target) {
    if (!PopupTemplate || !scene()) {
        eng::Log::Error("ERROR: PopupManager has no marker template.");
        return nullptr;
    }
    // Without a HazardPopup the markers go under the manager's own object.
    eng::GameObject* markers = HazardPopup;
    eng::GameObject* copy = PopupTemplate->Instantiate(*scene(), markers ? markers : gameObject(), true);
    auto* marker = copy ? copy->GetComponent<PopupObject>() : nullptr;
    if (!marker) {
        eng::Log::Error("ERROR: The marker template " + PopupTemplate->name() + " has no PopupObject.");
        return nullptr;
    }
    marker->SetTarget(target);
    return marker;
}

void PopupManager::PopulatePool() {
    eng::Log::Info("POPUP MANAGER : " + std::to_string(allTargets.size()) + " targets registered.");
    allPopupObjects.reserve(allTargets.size());
    for (eng::GameObject* target : allTargets) {
        PopupObject* marker = MakeMarker(target);
        // Stopping at the first failure, rather than skipping it, keeps the indexes matched: a gap
        // would pair later markers with the wrong targets.
        if (!marker) return;
        allPopupObjects.push_back(marker);
    }
}

void PopupManager::TryEnablingPopup() {
    // The shorter length bounds the loop, since a target registered after Start has no marker yet:
    // with 5 targets and 3 markers the first 3 are updated.
    size_t n = allTargets.size() < allPopupObjects.size() ? allTargets.size() : allPopupObjects.size();
    for (size_t i = 0; i < n; ++i) {
        PopupObject* marker = allPopupObjects[i];
        bool active = allTargets[i] && allTargets[i]->activeInHierarchy();
        marker->gameObject()->SetActive(active);
        marker->HazardEnabled = active;
    }
}

// These markers point at the template prototypes and are not entered in allPopupObjects, so
// TryEnablingPopup does not switch them.
void PopupManager::PopulatePopupPool() {
    if (!spawnManager) {
        eng::Log::Error("ERROR: PopupManager has no spawning manager to read projectile templates from.");
        return;
    }
    for (const PoolDataHelper& entry : spawnManager->GetNormalPoolDataHelper()) {
        if (entry.flag != PoolFlag::PROJECTILE) continue;
        for (eng::Template* t : entry.templates)
            if (t && !MakeMarker(t->prototype())) return;
    }
}

ENG_REFLECT {
    eng::Reflect<PopupManager>("PopupManager")
        .Field("HazardPopup", &PopupManager::HazardPopup)
        .Field("PopupTemplate", &PopupManager::PopupTemplate)
        .Field("spawnManager", &PopupManager::spawnManager)
        .Op("AddTargetToPool", &PopupManager::AddTargetToPool)
        .Op("PopulatePool", &PopupManager::PopulatePool)
        .Op("TryEnablingPopup", &PopupManager::TryEnablingPopup)
        .Op("PopulatePopupPool", &PopupManager::PopulatePopupPool);
}

}  // namespace game
