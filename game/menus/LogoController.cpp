/*
 * Plays the title logo as a timed sequence over images that OnEnable has put back to their first
 * scale and made transparent. Awake records those scales, so it has to run before the first
 * enable. The first sequence is started by Start and later ones by OnEnable, with the started flag
 * deciding between them. The outer ring's spin runs apart from all this, in Update.
 */
#include "game/menus/LogoController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace game {

namespace {

// Puts the colour back to opaque white, since OnDisable leaves the rings and logo black, and sets
// the visible alpha separately through a fade of zero seconds.
void ShowFrom(eng::Image* image, float alpha) {
    if (!image) return;
    image->SetColor({1, 1, 1, 1});
    image->CrossFadeAlpha(alpha, 0, true);
}

}  // namespace

// Taken once, before the sequence scales these images to 1; read later, they would give the
// finished size instead of the starting one.
void LogoController::Awake() {
    if (OuterRing) outerRingScale = OuterRing->transform().localScale();
    if (InnerCircle) innerCircleScale = InnerCircle->transform().localScale();
    if (Logo) logoScale = Logo->transform().localScale();
}

void LogoController::OnEnable() {
    if (OuterRing) OuterRing->transform().SetLocalScale(outerRingScale);
    if (InnerCircle) InnerCircle->transform().SetLocalScale(innerCircleScale);
    if (Logo) Logo->transform().SetLocalScale(logoScale);
    ShowFrom(OuterRing, 0);
    ShowFrom(InnerCircle, 0);
    ShowFrom(Logo, 0);
    ShowFrom(StartPrompt, 0);
    // The first showing waits for the first frame: a title left before it is ever drawn plays nothing.
    if (started) StartSequence(LogoSequence());
}

void LogoController::Start() {
    started = true;
    StartSequence(LogoSequence());
}

void LogoController::OnDisable() {
    for (eng::Image* image : {InnerCircle.Get(), OuterRing.Get(), Logo.Get()}) {
        if (!image) continue;
        image->SetColor({0, 0, 0, 1});
        image->CrossFadeAlpha(1, 0, true);
    }
    // The prompt's pulse and rise belong to this showing only.
    if (StartPrompt) eng::Tween::Kill(StartPrompt->gameObject());
}

// Half a turn a second: a frame of 0.02 seconds adds -3.6 degrees. The remainder keeps the angle
// between -360 and 360, however long the title stays up.
void LogoController::Update() {
    if (!OuterRing) return;
    eng::Transform& t = OuterRing->transform();
    t.SetLocalRotation(
        std::fmod(t.localRotation() + RING_SPIN_DEGREES_PER_SECOND * eng::Time::deltaTime(), 360.0f));
}

// The steps overlap. The rings take 0.75 seconds to grow, the logo begins at 0.5, and the prompt
// begins at 0.95 and arrives at about 2.45, when its pulse starts. Each image is checked again
// after the wait before it.
eng::Sequence LogoController::LogoSequence() {
    for (eng::Image* ring : {InnerCircle.Get(), OuterRing.Get()}) {
        if (!ring) continue;
        eng::Tween::Scale(ring->transform(), 1, 0.75f).SetEase(eng::Ease::OutBack);
        ring->CrossFadeAlpha(1, 0.5f, true);
    }
    co_await eng::WaitSeconds{0.5f};
    if (eng::Image* logo = Logo) {
        logo->CrossFadeAlpha(1, 0.6f, true);
        eng::Tween::Scale(logo->transform(), 1, 0.5f).SetEase(eng::Ease::OutBack);
    }
    co_await eng::WaitSeconds{0.45f};
    if (eng::Image* prompt = StartPrompt) {
        prompt->CrossFadeAlpha(1, 1.5f, true);
        eng::Tween::MoveLocalY(prompt->transform(), PROMPT_Y, 1.5f)
            .SetEase(eng::Ease::OutBack)
            .OnComplete([this] { PulseStartPrompt(); });
    }
}

// Swings between the prompt's current scale and 1.15, half a second each way. It loops without
// end, so it lasts until OnDisable kills the prompt's tweens.
void LogoController::PulseStartPrompt() {
    if (!StartPrompt) return;
    eng::Tween::Scale(StartPrompt->transform(), PROMPT_PULSE_SCALE, 0.5f)
        .SetEase(eng::Ease::InCirc)
        .SetLoops(-1, eng::LoopType::Yoyo);
}

ENG_REFLECT {
    eng::Reflect<LogoController>("LogoController")
        .Field("OuterRing", &LogoController::OuterRing)
        .Field("InnerCircle", &LogoController::InnerCircle)
        .Field("Logo", &LogoController::Logo)
        .Field("StartPrompt", &LogoController::StartPrompt)
        .Op("PulseStartPrompt", &LogoController::PulseStartPrompt);
}

}  // namespace game
