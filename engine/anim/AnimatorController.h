#pragma once
#include "engine/anim/AnimatorMachine.h"
#include "engine/core/DataAsset.h"

namespace eng {

// An animation controller in data: which clips play in which states and how the parameters move
// between them. Shared by every animator that uses it; the per-object state lives in the Animator.
//
//   {"type": "AnimatorController", "name": "BossAnimator", "machine": {
//      "bools": ["isThrow"], "triggers": [], "defaultState": "Enter",
//      "states": [{"name": "Enter", "clip": "@BossEnter", "keys": [{"frame": 4, "call": "Roar"}]}, ...],
//      "transitions": [{"from": "Enter", "to": "Idle", "hasExitTime": true, "exitTime": 1}, ...]}}
class AnimatorController : public DataAsset {
public:
    AnimatorMachine machine;
};

}  // namespace eng
