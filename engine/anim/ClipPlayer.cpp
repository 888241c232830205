#include "engine/anim/ClipPlayer.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ParticleService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

void ClipPlayer::Awake() {
    if (!target) target = gameObject()->GetComponent<SpriteRenderer>();
    if (Scene* s = scene()) drawn_ = &s->Service<ParticleService>();
}

void ClipPlayer::OnEnable() {
    time_ = 0;
    if (randomStart && clip) {
        // From the position rather than the game's chance, which the course's choices depend on.
        const float x = transform().position().x * 0.618f + transform().position().y * 0.382f;
        time_ = static_cast<double>(x - std::floor(x)) * clip->length();
    }
    Show();
}

void ClipPlayer::Play(AnimationClip* next, bool restart) {
    const bool same = next == clip && !restart;
    if (!same) time_ = 0;
    clip = next;
    if (same && !Drawn()) return;  // asked again every frame: nothing to point at where nothing draws
    Show();
}

void ClipPlayer::SetTime(double t) {
    time_ = t < 0 ? 0 : t;
    Show();
}

int ClipPlayer::frame() const {
    return clip ? clip->FrameAt(time_) : 0;
}

bool ClipPlayer::finished() const {
    return clip && clip->IsFinished(time_);
}

void ClipPlayer::Update() {
    time_ += static_cast<double>(Time::deltaTime()) * speed;
    // Keep a looping clip's time small, so float frame times never lose precision over a long run.
    if (clip && clip->loop) {
        const double len = clip->length();
        if (len > 0 && time_ >= len) time_ -= len * static_cast<double>(static_cast<long long>(time_ / len));
    }
    if (Drawn()) Show();
}

bool ClipPlayer::Drawn() const {
    return !drawn_ || drawn_->simulating();
}

void ClipPlayer::Show() {
    SpriteRenderer* shown = target;
    if (!clip || !shown) return;
    shown->sprite = clip->FrameSprite(clip->FrameAt(time_));
}

ENG_REFLECT {
    Reflect<ClipPlayer>("ClipPlayer")
        .Field("clip", &ClipPlayer::clip)
        .Field("target", &ClipPlayer::target)
        .Field("speed", &ClipPlayer::speed)
        .Field("randomStart", &ClipPlayer::randomStart);
}

}  // namespace eng
