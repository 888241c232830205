#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class ParticleSystem;
}  // namespace eng

namespace game {

// Swaps the title's scenery (its backdrop, the portal and its sparks) for the run's scrolling backgrounds
// and back. The game opens on the title, so the title's scenery shows from the first frame, unless a run
// started before it already chose the run's.
class TitleController : public eng::Component {
public:
    // Configured.
    eng::Ref<eng::GameObject> TitleBackground, GameBackgrounds, Portal;
    eng::Ref<eng::ParticleSystem> PortalParticles, AshParticles;

    void Start() override;
    void ToggleTitleScreenObjects(bool toggle);

private:
    bool chosen = false;  // a toggle has set the scenery already
};

}  // namespace game
