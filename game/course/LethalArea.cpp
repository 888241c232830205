/*
 * Ends the run when the character's layer enters the trigger, without asking whether a barrier is
 * up.
 */
#include "game/course/LethalArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/GameStats.h"

namespace game {

namespace {
constexpr int kCharacterLayer = 11;
}

void LethalArea::OnTriggerEnter2D(const eng::Contact2D& contact) {
    if (contact.otherLayer != kCharacterLayer) return;
    if (!Stats) {
        eng::Log::Error("ERROR: LethalArea on " + gameObject()->name() +
                        " has no Stats; the fall cannot end the run.");
        return;
    }
    // A second entry after death must not mark or kill again.
    if (Stats->IsDead()) return;
    eng::Log::Info("LETHAL AREA : the character fell into " + gameObject()->name());
    // Marked before TryKill, so the cause is already set while the kill is handled.
    Stats->SetkilledByEnviroment();
    Stats->TryKill();
}

ENG_REFLECT {
    eng::Reflect<LethalArea>("LethalArea").Field("Stats", &LethalArea::Stats);
}

}  // namespace game
