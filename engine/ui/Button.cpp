/*
 * Keeps a pressable element's state and shows it. Awake finds the target graphic and remembers its
 * resting sprite, SetPressed and SetInteractable change the state, and ApplyLook turns that state
 * into a tint and sprite. The pressed scale is applied apart from these, directly in SetPressed.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiService.h"

namespace eng {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
    image_ = dynamic_cast<Image*>(targetGraphic.Get());
    // Captured once here, as the sprite ApplyLook puts back when the pressed one is not shown.
    if (Image* image = image_) normalSprite_ = image->sprite;
}

void Button::OnEnable() {
    UiService::TreeChanged(*this);
}

void Button::OnDisable() {
    UiService::TreeChanged(*this);
}

void Button::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    if (UiService* ui = UiService::Of(*this)) ui->MarkLooksDirty();
}

void Button::SetPressed(bool pressed) {
    // A repeated press must stop here: it would save the shrunken scale as the resting one, so 1
    // would become 0.94, then 0.8836, and release would not restore 1.
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    // The pressed scale shows on the whole button, label included, as a share of the button's own
    // scale, which comes back on release.
    if (pressed) {
        restScale_ = transform().localScale();
        transform().SetLocalScale({restScale_.x * pressedScale, restScale_.y * pressedScale, restScale_.z});
    } else {
        transform().SetLocalScale(restScale_);
    }
}

void Button::ApplyLook(bool canPress) {
    if (!targetGraphic) return;
    // Being unpressable wins over being held, for the tint here and the sprite below. Without a
    // pressedSprite the image's sprite is left alone.
    targetGraphic->tint = !canPress ? disabledColor : (pressed_ ? pressedColor : normalColor);
    Image* image = image_;
    if (image && pressedSprite) image->sprite = pressed_ && canPress ? pressedSprite : normalSprite_;
}

// The struct is Button's friend so that it can name the private interactable_.
struct ButtonFields {
    static void Register() {
        Reflect<Button>("Button")
            .Field("interactable", &Button::interactable_)
            .Field("targetGraphic", &Button::targetGraphic)
            .Field("normalColor", &Button::normalColor)
            .Field("pressedColor", &Button::pressedColor)
            .Field("disabledColor", &Button::disabledColor)
            .Field("pressedScale", &Button::pressedScale)
            .Field("pressedSprite", &Button::pressedSprite)
            .Field("onClick", &Button::onClick)
            .Op("SetInteractable", &Button::SetInteractable)
            .Op("Click", &Button::Click);
    }
};

ENG_REFLECT {
    ButtonFields::Register();
}

}  // namespace eng
