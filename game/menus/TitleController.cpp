/*
 * Shows either the title's scenery or the run's backgrounds, with the portal and both particle
 * effects going along with the title. Each object is optional and skipped when unset. The latest
 * toggle decides what shows, and Start sets the title's scenery just when there has been none.
 */
#include "game/menus/TitleController.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "game/scenery/ParallaxController.h"

namespace game {

void TitleController::Start() {
    if (!chosen) ToggleTitleScreenObjects(true);
}

void TitleController::ToggleTitleScreenObjects(bool toggle) {
    chosen = true;
    if (eng::GameObject* title = TitleBackground) title->SetActive(toggle);
    if (eng::GameObject* game = GameBackgrounds) {
        game->SetActive(!toggle);
        // The speed goes back to 1 in both directions, so a scroll speed changed earlier does not
        // carry over to the next showing. Children without a ParallaxController are passed over.
        for (size_t i = 0; i < game->childCount(); ++i)
            if (auto* parallax = game->child(i)->GetComponent<ParallaxController>())
                parallax->SetParallaxSpeed(1);
    }
    if (eng::GameObject* portal = Portal) portal->SetActive(toggle);
    for (eng::ParticleSystem* particles : {PortalParticles.Get(), AshParticles.Get()}) {
        if (!particles) continue;
        if (toggle)
            particles->Play();
        else
            particles->Stop();
    }
}

ENG_REFLECT {
    eng::Reflect<TitleController>("TitleController")
        .Field("TitleBackground", &TitleController::TitleBackground)
        .Field("GameBackgrounds", &TitleController::GameBackgrounds)
        .Field("Portal", &TitleController::Portal)
        .Field("PortalParticles", &TitleController::PortalParticles)
        .Field("AshParticles", &TitleController::AshParticles)
        .Op("ToggleTitleScreenObjects", &TitleController::ToggleTitleScreenObjects);
}

}  // namespace game
