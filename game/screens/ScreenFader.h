#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Component.h"
#include "engine/sequence/Sequence.h"

namespace eng {
class Image;
}

namespace game {

// The full-screen fade: an image above everything that fades to opaque and back, in real time, so it runs
// while the game is paused too.
class ScreenFader : public eng::Component {
public:
    static inline float FadeDuration = 0.35f;

    // Configured.
    eng::Ref<eng::Image> FadeImage;

    void Start() override;

    void ToggleFade();
    void ToggleFadeSequence();
    void ToggleFadeSequenceWithDelay(float delay);
    // A grey level, opaque: white at 1.
    void SetColor(float val);
    bool IsFaded() const { return isFaded; }

private:
    eng::Sequence FadeSequence(float wait);

    bool isFaded = false;
};

}  // namespace game
