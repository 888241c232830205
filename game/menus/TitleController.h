#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class ParticleSystem;
}  // namespace eng

namespace game {

// Swaps the title's scenery (its backdrop, the portal and its sparks) for the run's scrolling backgrounds
// and back.
class TitleController : public eng::Component {
public:
    // Configured.
    eng::Ref<eng::GameObject> TitleBackground, GameBackgrounds, Portal;
    eng::Ref<eng::ParticleSystem> PortalParticles, AshParticles;

    void ToggleTitleScreenObjects(bool toggle);
};

}  // namespace game
