/*
 * Holds a group's alpha, pressability and touch blocking. A changed value marks only the
 * interface's groups dirty, while enabling or disabling the group reports a change to the tree
 * itself.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/data/Reflect.h"
#include "engine/ui/UiService.h"

namespace eng {

void CanvasGroup::Changed() {
    if (UiService* ui = UiService::Of(*this)) ui->MarkGroupsDirty();
}

void CanvasGroup::SetAlpha(float a) {
    // Writing the same value again marks nothing dirty, so a caller may set alpha every frame at
    // no cost to the interface.
    if (a == alpha_) return;
    alpha_ = a;
    Changed();
}

void CanvasGroup::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    Changed();
}

void CanvasGroup::SetBlocksRaycasts(bool on) {
    if (on == blocksRaycasts_) return;
    blocksRaycasts_ = on;
    Changed();
}

// Whether an element has a group is part of the tree's shape.
void CanvasGroup::OnEnable() {
    UiService::TreeChanged(*this);
}

void CanvasGroup::OnDisable() {
    UiService::TreeChanged(*this);
}

// The setters are registered as operations beside the raw fields; calling one goes through
// Changed, so the interface hears of it.
struct CanvasGroupFields {
    static void Register() {
        Reflect<CanvasGroup>("CanvasGroup")
            .Field("alpha", &CanvasGroup::alpha_, NumberRange::Between(0, 1))
            .Field("interactable", &CanvasGroup::interactable_)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
            .Op("SetAlpha", &CanvasGroup::SetAlpha)
            .Op("SetInteractable", &CanvasGroup::SetInteractable)
            .Op("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
    }
};

ENG_REFLECT {
    CanvasGroupFields::Register();
}

}  // namespace eng
