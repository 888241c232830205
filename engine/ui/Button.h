#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Response.h"

namespace eng {

class Graphic;
class Image;
class Sprite;

// A pressable element: a press that starts on it and ends on it runs onClick. While held it shows its
// pressed look (the pressed tint and scale, and pressedSprite on an image), otherwise its normal one, or
// its disabled tint while it cannot be pressed. The target graphic is the one on its object unless set.
class Button : public Component {
public:
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.75f, 0.75f, 0.75f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    float pressedScale = 0.94f;
    Sprite* pressedSprite = nullptr;
    Response onClick;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Its look follows at the interface's next layout.
    void SetInteractable(bool on);
    bool IsInteractable() const { return interactable_; }

    // The interface service drives these.
    void SetPressed(bool pressed);
    bool pressed() const { return pressed_; }
    void Click() { onClick.Invoke(); }
    // Writes the look for the current state into the target graphic.
    void ApplyLook(bool canPress);

private:
    friend struct ButtonFields;
    bool interactable_ = true;
    bool pressed_ = false;
    Vec3 restScale_{1, 1, 1};  // the button's own scale, kept while it shows the pressed one
    Sprite* normalSprite_ = nullptr;
    Ref<Image> image_;  // the target graphic when it is an image
};

}  // namespace eng
