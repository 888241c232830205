/*
 * Flips an object's own active switch, read back from the object each time, so there is no
 * separate flag to fall out of step.
 */
#include "game/screens/ToggleImage.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"

namespace game {

void ToggleImage::ImageToggler() {
    if (ImageToToggle) ImageToToggle->SetActive(!ImageToToggle->activeSelf());
}

ENG_REFLECT {
    eng::Reflect<ToggleImage>("ToggleImage")
        .Field("ImageToToggle", &ToggleImage::ImageToToggle)
        .Op("ImageToggler", &ToggleImage::ImageToggler);
}

}  // namespace game
