/*
 * Registers by name the operations through which scene data switches this component's own object;
 * all three end in GameObject::SetActive, which runs the hooks.
 */
#include "engine/components/ObjectActivator.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"

namespace eng {

void ObjectActivator::SetActive(bool active) {
    gameObject()->SetActive(active);
}

ENG_REFLECT {
    Reflect<ObjectActivator>("ObjectActivator")
        .Op("SetActive", &ObjectActivator::SetActive)
        .Op("Activate", &ObjectActivator::Activate)
        .Op("Deactivate", &ObjectActivator::Deactivate);
}

}  // namespace eng
