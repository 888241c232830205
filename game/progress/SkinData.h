#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/progress/ItemData.h"
#include "game/progress/SkinType.h"

namespace eng {
class AnimatorController;
}

namespace game {

// A look the character can wear: bought once (straight to the top level), then worn or taken off.
class SkinData : public ItemData {
public:
    // Configured.
    eng::AnimatorController* CurrentAnimator = nullptr;  // the character's state machine in this skin
    std::vector<eng::Color> FireParticleColors;  // gradient keys for the fire particles, evenly spaced
    SkinType CurrentSkin = SkinType::Default;

    void InitializeItemData() override;
    void SaveItemData() override;
    void LoadItemData() override;
    void PurchaseBehavior() override;
    void EquipBehavior() override;
};

}  // namespace game
