#pragma once
#include "engine/core/Component.h"

namespace eng {

// Alpha, pressability and touch blocking for an element and everything under it; nested groups multiply
// their alpha and any group that says no wins.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void SetAlpha(float a) { alpha = a; }
    void SetInteractable(bool on) { interactable = on; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts = on; }
};

}  // namespace eng
