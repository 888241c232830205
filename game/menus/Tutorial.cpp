/*
 * Shows the boost hints in the tutorial world, holds them for SHOW_SECONDS and slides them out to
 * opposite sides. Showing schedules TweenBoostTutorials, and the end of a slide toggles the hints
 * off again, which also returns the panels to the positions Start recorded.
 */
#include "game/menus/Tutorial.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/tween/Tween.h"
#include "game/scenery/WorldData.h"

namespace game {

void Tutorial::Start() {
    // After an early call from a toggle, the regular Start must not record again: a panel could be
    // in mid-slide, and that spot would become its home.
    if (started) return;
    started = true;
    if (eng::GameObject* up = BoostUpScreen) upPos = up->transform().position();
    if (eng::GameObject* down = BoostDownScreen) downPos = down->transform().position();
}

void Tutorial::ToggleBoostTutorials(bool state) {
    if (!WorldData) {
        eng::Log::Error("ERROR: Tutorial has no WorldData");
        return;
    }
    if (WorldData->GetCurrentWorld() != TUTORIAL_WORLD) return;
    Start();  // a hint asked for before the first frame still goes back to its own place
    // Drops a slide still waiting from an earlier show, so a hint shown again gets its full time.
    CancelInvoke();
    for (auto [panel, pos] :
         {std::pair{BoostUpScreen.Get(), upPos}, std::pair{BoostDownScreen.Get(), downPos}}) {
        if (!panel) continue;
        // The slide is ended before the position is reset; left running, it would carry the panel
        // away again.
        eng::Tween::Kill(panel);
        panel->SetActive(state);
        panel->transform().SetPosition(pos);
    }
    if (state) Invoke("TweenBoostTutorials", SHOW_SECONDS);
}

void Tutorial::TweenBoostTutorials() {
    // The callback runs later, when this object may be gone, so it holds a Ref and checks it
    // instead of capturing this.
    eng::Ref<Tutorial> self = this;
    auto hide = [self] {
        if (Tutorial* t = self.Get()) t->ToggleBoostTutorials(false);
    };
    auto slide = [&](eng::GameObject* panel, float x) {
        if (!panel) return;
        const eng::Vec3 at = panel->transform().localPosition();
        // Both slides end in the same hide, so whichever finishes first hides both panels and
        // stops the other slide.
        eng::Tween::MoveLocal(panel->transform(), {x, at.y, at.z}, SLIDE_SECONDS).OnComplete(hide);
    };
    slide(BoostUpScreen, -SLIDE_X);
    slide(BoostDownScreen, SLIDE_X);
}

ENG_REFLECT {
    eng::Reflect<Tutorial>("Tutorial")
        .Field("BoostUpScreen", &Tutorial::BoostUpScreen)
        .Field("BoostDownScreen", &Tutorial::BoostDownScreen)
        .Field("WorldData", &Tutorial::WorldData)
        .Op("ToggleBoostTutorials", &Tutorial::ToggleBoostTutorials)
        .Op("TweenBoostTutorials", &Tutorial::TweenBoostTutorials);
}

}  // namespace game
