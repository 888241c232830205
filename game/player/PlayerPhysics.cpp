/*
 * Puts one material, standard or high-friction, on both the body and the collider. Start looks the
 * two up and then applies the standard one, and quitting applies it again.
 */
#include "game/player/PlayerPhysics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Physics.h"

namespace game {

void PlayerPhysics::Start() {
    rigid = gameObject()->GetComponent<eng::RigidBody2D>();
    coll2D = gameObject()->GetComponent<eng::Collider2D>();
    if (!rigid || !coll2D)
        eng::Log::Error("ERROR: PlayerPhysics on " + gameObject()->name() +
                        " needs a RigidBody2D and a Collider2D.");
    SetFriction(false);
}

void PlayerPhysics::SetFriction(bool useHiFriction) {
    eng::PhysicsMaterial2D* material = useHiFriction ? hiFrictionPhysics : standardPhysics;
    // A missing material returns before either component is touched, so both keep the one they
    // had.
    if (!material) {
        eng::Log::Error(std::string("ERROR: PlayerPhysics has no ") +
                        (useHiFriction ? "hiFrictionPhysics" : "standardPhysics") + " material.");
        return;
    }
    // Each is tested on its own, so the one that exists still gets the material.
    if (rigid) rigid->SetMaterial(material);
    if (coll2D) coll2D->SetMaterial(material);
}

ENG_REFLECT {
    eng::Reflect<PlayerPhysics>("PlayerPhysics")
        .Field("standardPhysics", &PlayerPhysics::standardPhysics)
        .Field("hiFrictionPhysics", &PlayerPhysics::hiFrictionPhysics)
        .Op("SetFriction", &PlayerPhysics::SetFriction);
}

}  // namespace game
