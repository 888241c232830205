/*
 * Places a marker at its target's height each frame, blinks its background and hides it when the
 * target is gone or close. Update drives these steps, and OnEnable places the marker once as it is
 * shown. flashInterval is both the configured length and the running countdown, so Start saves the
 * configured value in startFlashInterval for each restart.
 */
#include "game/screens/PopupObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

void PopupObject::Start() {
    player = scene()->FindByName("Player");
    startFlashInterval = flashInterval;
}

void PopupObject::OnEnable() {
    flash = false;
    transform().SetLocalPosition(GetNewPosition());
}

eng::Vec3 PopupObject::GetNewPosition() const {
    eng::Vec3 own = transform().localPosition();
    eng::Camera* cam = scene() ? eng::Camera::Main(*scene()) : nullptr;
    eng::GameObject* t = target;
    // Without a camera or a target the marker stays where it is.
    if (!cam || !t) return own;
    float y = cam->WorldToScreenPoint(t->transform().position()).y;  // pixels from the bottom
    // On a canvas the parent's laid-out rectangle turns pixels into the units our anchored height is in.
    const auto* rect = gameObject()->GetComponent<eng::RectTransform>();
    const eng::Transform* up = transform().parent();
    const auto* parent =
        up && up->gameObject() ? up->gameObject()->GetComponent<eng::RectTransform>() : nullptr;
    // The division below needs a parent that is laid out and has a height; otherwise y stays in
    // pixels.
    if (rect && parent && parent->laidOut() && parent->screenRect().h > 0) {
        const eng::UiRect& pixels = parent->screenRect();
        const float units = parent->rect().h;
        // With a parent 1080 pixels high starting at 0 and 720 units high, pixel 810 is 540 units
        // up; an anchor at 0.5 lies at 360, which leaves 180.
        y = (y - pixels.y) * units / pixels.h - rect->anchorMin().y * units;
    }
    return {own.x, y, own.z};
}

void PopupObject::Update() {
    eng::GameObject* t = target;
    if (HazardEnabled || (t && t->activeInHierarchy())) {
        transform().SetLocalPosition(GetNewPosition());
        DecrementFlashInterval();
    } else {
        flash = false;
        flashInterval = startFlashInterval;
        gameObject()->SetActive(false);
    }
    TrackTargetDistance();
}

void PopupObject::FadeBackground(float to) {
    if (!popupBG) return;
    eng::Graphic* bg = popupBG;
    eng::Tween::To(
        bg->gameObject(), [bg] { return bg->color.a; }, [bg](float a) { bg->color.a = a; }, to, FADE_SECONDS);
}

void PopupObject::DecrementFlashInterval() {
    flashInterval -= eng::Time::deltaTime();
    if (flashInterval > 0) return;
    // flash still holds the old state here: false fades to opaque, then becomes true. At 0.45
    // seconds an interval, a full on and off cycle lasts 0.9.
    FadeBackground(flash ? 0.0f : 1.0f);
    flash = !flash;
    flashInterval = startFlashInterval;
}

void PopupObject::TrackTargetDistance() {
    eng::GameObject* t = target;
    eng::GameObject* p = player;
    if (!t || !p) return;
    float d = (t->transform().position() - p->transform().position()).xy().Magnitude();
    // warning limits the shake to one per approach: 39 units away shakes, 30 does not shake again,
    // and 24 hides the marker and clears the flag for the next approach. Depth does not count
    // towards the distance.
    if (d < WARNING_DISTANCE && d >= HIDE_DISTANCE && !warning) {
        eng::Tween::ShakeScale(transform(), 1.0f, 1.0f, 5, 25.0f, true);
        warning = true;
    }
    if (d < HIDE_DISTANCE) {
        warning = false;
        gameObject()->SetActive(false);
    }
}

ENG_REFLECT {
    eng::Reflect<PopupObject>("PopupObject")
        .Field("popupBG", &PopupObject::popupBG)
        .Field("flashInterval", &PopupObject::flashInterval, eng::NumberRange::Duration())
        .Op("DecrementFlashInterval", &PopupObject::DecrementFlashInterval)
        .Op("TrackTargetDistance", &PopupObject::TrackTargetDistance)
        .Op("SetTarget", &PopupObject::SetTarget);
}

}  // namespace game
