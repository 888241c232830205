#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Template;
}  // namespace eng

namespace game {

class PopupObject;
class SpawningManager;

// One warning marker per registered projectile, made once when the manager starts.
class PopupManager : public eng::Component {
public:
    // Configured.
    eng::Ref<eng::GameObject> HazardPopup;   // parent of the markers; its positions are screen pixels
    eng::Template* PopupTemplate = nullptr;  // a marker (its root has a PopupObject)
    eng::Ref<SpawningManager> spawnManager;

    void Start() override { PopulatePool(); }

    void AddTargetToPool(eng::GameObject* newTarget);
    void PopulatePool();
    void TryEnablingPopup();
    void PopulatePopupPool();

    const std::vector<eng::GameObject*>& GetTargets() const { return allTargets; }
    const std::vector<PopupObject*>& GetPopupObjects() const { return allPopupObjects; }

private:
    PopupObject* MakeMarker(eng::GameObject* target);

    std::vector<eng::GameObject*> allTargets;
    std::vector<PopupObject*> allPopupObjects;
};

}  // namespace game
