#include "game/screens/PopupObject.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace game {

void PopupObject::Start() {
    player = scene()->FindByName("Player");
    startFlashInterval = flashInterval;
}

void PopupObject::OnEnable() {
    flash = false;
    transform().SetPosition(GetNewPosition());
}

eng::Vec3 PopupObject::GetNewPosition() const {
    eng::Vec3 own = transform().position();
    eng::Camera* cam = scene() ? eng::Camera::Main(*scene()) : nullptr;
    eng::GameObject* t = target;
    if (!cam || !t) return own;
    return {own.x, cam->WorldToScreenPoint(t->transform().position()).y, own.z};
}

void PopupObject::Update() {
    eng::GameObject* t = target;
    if (HazardEnabled || (t && t->activeInHierarchy())) {
        transform().SetPosition(GetNewPosition());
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
    eng::SpriteRenderer* bg = popupBG;
    eng::Tween::To(
        bg->gameObject(), [bg] { return bg->color.a; }, [bg](float a) { bg->color.a = a; }, to, FADE_SECONDS);
}

void PopupObject::DecrementFlashInterval() {
    flashInterval -= eng::Time::deltaTime();
    if (flashInterval > 0) return;
    FadeBackground(flash ? 0.0f : 1.0f);
    flash = !flash;
    flashInterval = startFlashInterval;
}

void PopupObject::TrackTargetDistance() {
    eng::GameObject* t = target;
    eng::GameObject* p = player;
    if (!t || !p) return;
    float d = (t->transform().position() - p->transform().position()).xy().Magnitude();
    if (d < WARNING_DISTANCE && d >= HIDE_DISTANCE && !warning) {
        eng::Tween::ShakeScale(transform(), 1.0f, 1.0f, 5, 25.0f, true);
        warning = true;
    }
    if (d < HIDE_DISTANCE) {
        warning = false;
        gameObject()->SetActive(false);
    }
}

void PopupObject::LateUpdate() {
    // No screen-space canvas draws sprites yet: put the background where the camera shows our pixel.
    if (!popupBG || popupBG->gameObject() == gameObject()) return;
    eng::Camera* cam = eng::Camera::Main(*scene());
    if (!cam) return;
    eng::Vec3 p = transform().position();
    float x = std::min(p.x, static_cast<float>(eng::Screen::width()) - screenEdgeMargin);
    eng::Vec3 world = cam->ScreenToWorldPoint({x, p.y});
    popupBG->transform().SetPosition({world.x, world.y, popupBG->transform().position().z});
}

ENG_REFLECT {
    eng::Reflect<PopupObject>("PopupObject")
        .Field("popupBG", &PopupObject::popupBG)
        .Field("flashInterval", &PopupObject::flashInterval)
        .Field("screenEdgeMargin", &PopupObject::screenEdgeMargin)
        .Op("DecrementFlashInterval", &PopupObject::DecrementFlashInterval)
        .Op("TrackTargetDistance", &PopupObject::TrackTargetDistance)
        .Op("SetTarget", &PopupObject::SetTarget);
}

}  // namespace game
