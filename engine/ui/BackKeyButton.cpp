/*
 * Registers the marker component with reflection; it has no fields to list.
 */
#include "engine/ui/BackKeyButton.h"

#include "engine/data/Reflect.h"

namespace eng {

ENG_REFLECT {
    Reflect<BackKeyButton>("BackKeyButton");
}

}  // namespace eng
