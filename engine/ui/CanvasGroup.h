#pragma once
#include "engine/core/Component.h"

namespace eng {

// Alpha, pressability and touch blocking for an element and everything under it; nested groups multiply
// their alpha and any group that says no wins.
class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    bool interactable() const { return interactable_; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    // Each tells the interface, which carries the change down to the elements under the group.
    void SetAlpha(float a);
    void SetInteractable(bool on);
    void SetBlocksRaycasts(bool on);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct CanvasGroupFields;
    void Changed();

    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace eng
