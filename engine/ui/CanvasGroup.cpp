#include "engine/ui/CanvasGroup.h"

#include "engine/data/Reflect.h"

namespace eng {

ENG_REFLECT {
    Reflect<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha, NumberRange::Between(0, 1))
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Op("SetAlpha", &CanvasGroup::SetAlpha)
        .Op("SetInteractable", &CanvasGroup::SetInteractable)
        .Op("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
}

}  // namespace eng
