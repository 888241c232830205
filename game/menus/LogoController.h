#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"

namespace eng {
class Image;
}

namespace game {

// The title's logo: rings spring in, the logo fades in over them, the start prompt rises and then pulses;
// the outer ring spins while the logo is shown. Each enable plays it from the start.
class LogoController : public eng::Component {
public:
    static constexpr float RING_SPIN_DEGREES_PER_SECOND = -180;
    static constexpr float PROMPT_Y = -175;
    static constexpr float PROMPT_PULSE_SCALE = 1.15f;

    // Configured.
    eng::Ref<eng::Image> OuterRing, InnerCircle, Logo, StartPrompt;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

    void PulseStartPrompt();

private:
    eng::Sequence LogoSequence();

    bool started = false;  // the first frame has come
    eng::Vec3 outerRingScale{1, 1, 1}, innerCircleScale{1, 1, 1}, logoScale{1, 1, 1};
};

}  // namespace game
