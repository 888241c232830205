/*
 * Fades one image between transparent and opaque, with isFaded remembering which end it is at.
 * Each successful ToggleFade goes to the other end, so a sequence of two calls with a wait between
 * them finishes where it began.
 */
#include "game/screens/ScreenFader.h"

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Image.h"

namespace game {

void ScreenFader::Start() {
    eng::Log::Info("SCREEN FADER : ready, transparent");
    SetColor(1);
    if (FadeImage) FadeImage->CrossFadeAlpha(0, 0, true);
}

void ScreenFader::ToggleFade() {
    if (!FadeImage) {
        eng::Log::Error("ERROR: ScreenFader has no FadeImage.");
        return;
    }
    // Jumping to the starting alpha first makes the fade cover its full range, whatever alpha the
    // image had.
    FadeImage->CrossFadeAlpha(isFaded ? 1.0f : 0.0f, 0, true);
    FadeImage->CrossFadeAlpha(isFaded ? 0.0f : 1.0f, FadeDuration, true);
    isFaded = !isFaded;
}

eng::Sequence ScreenFader::FadeSequence(float wait) {
    ToggleFade();
    co_await eng::WaitRealSeconds{wait};
    ToggleFade();
}

void ScreenFader::ToggleFadeSequence() {
    StartSequence(FadeSequence(FadeDuration));
}

void ScreenFader::ToggleFadeSequenceWithDelay(float delay) {
    // The wait counts from the start of the first fade: a delay of 1 with a fade of 0.35 waits
    // 1.35 seconds, so the image holds for 1.
    StartSequence(FadeSequence(FadeDuration + delay));
}

void ScreenFader::SetColor(float val) {
    if (FadeImage) FadeImage->color = {val, val, val, 1};
}

ENG_REFLECT {
    eng::Reflect<ScreenFader>("ScreenFader")
        .Field("FadeImage", &ScreenFader::FadeImage)
        .Op("ToggleFade", &ScreenFader::ToggleFade)
        .Op("ToggleFadeSequence", &ScreenFader::ToggleFadeSequence)
        .Op("ToggleFadeSequenceWithDelay", &ScreenFader::ToggleFadeSequenceWithDelay)
        .Op("SetColor", &ScreenFader::SetColor);
}

}  // namespace game
