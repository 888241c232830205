/*
 * Lays the beam against the boss's chest in every update and switches the object off once it is
 * flagged complete. SetIsComplete only flips the flag; the next RunBeam acts on it.
 */
#include "game/boss/BossBeam.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/EventConstants.h"

namespace game {

void BossBeam::Awake() {
    Projectile::Awake();
    isComplete = false;
    box = gameObject()->GetComponent<eng::BoxCollider2D>();
    if (!spriteRenderer) spriteRenderer = gameObject()->GetComponent<eng::SpriteRenderer>();
    if (!animator) animator = gameObject()->GetComponent<eng::Animator>();
}

void BossBeam::RunBeam() {
    if (gameObject()->activeInHierarchy()) {
        const float width = spriteRenderer ? spriteRenderer->bounds().Size().x : 0.0f;
        Raise(EventConstants::BOSS_GET_HAND_EVENT_NAME);
        const eng::Vec2 chest = BossData ? BossData->GetBossChestPosition() : transform().position().xy();
        // With a centred sprite, a chest at x 10 and a width of 6 put the centre at 7, so the beam
        // spans 4 to 10.
        targetPos = {chest.x - width * 0.5f, chest.y};
        // The width is in world units but the collider's size is scaled by the transform: 6 at
        // scale 2 becomes 3. The lower bound prevents division by zero.
        if (box) box->size = {width / std::max(1e-6f, transform().lossyScale().x), box->size.y};
        transform().SetPosition({targetPos.x, targetPos.y, 0});
    }
    if (isComplete) {
        // Must return to false for the next use, since SetIsComplete toggles.
        isComplete = false;
        gameObject()->SetActive(false);
    }
}

ENG_REFLECT {
    eng::Reflect<BossBeam, BossProjectile>("BossBeam").Op("SetIsComplete", &BossBeam::SetIsComplete);
}

}  // namespace game
