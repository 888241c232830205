#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/data/FieldCodec.h"

namespace eng {

// One condition of a transition: a boolean parameter equal to `value`, or a trigger that is set (a
// trigger's condition is always "set"; taking the transition consumes it).
struct AnimatorCondition {
    std::string parameter;
    bool value = true;
    static void Describe(StructFields<AnimatorCondition>& f) {
        f.Field("parameter", &AnimatorCondition::parameter).Field("value", &AnimatorCondition::value);
    }
};

// A keyed call: when the state's clip reaches the start of `frame`, the animator runs the calls it has
// bound under `call`.
struct AnimatorKey {
    int frame = 0;
    std::string call;
    static void Describe(StructFields<AnimatorKey>& f) {
        f.Field("frame", &AnimatorKey::frame).Field("call", &AnimatorKey::call);
    }
};

struct AnimatorState {
    std::string name;
    AnimationClip* clip = nullptr;  // none: a state of no length that shows nothing new
    float speed = 1.0f;
    std::vector<AnimatorKey> keys;
    static void Describe(StructFields<AnimatorState>& f) {
        f.Field("name", &AnimatorState::name)
            .Field("clip", &AnimatorState::clip)
            .Field("speed", &AnimatorState::speed)
            .Field("keys", &AnimatorState::keys);
    }
};

// From a state (or from any state, `from` = "Any") to another when every condition holds and, with an
// exit time, once the state has played that many passes of its clip (0.5 = half way through the first).
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    bool canTransitionToSelf = false;  // an any-state transition may restart the state it leads to
    static void Describe(StructFields<AnimatorTransition>& f) {
        f.Field("from", &AnimatorTransition::from)
            .Field("to", &AnimatorTransition::to)
            .Field("conditions", &AnimatorTransition::conditions)
            .Field("hasExitTime", &AnimatorTransition::hasExitTime)
            .Field("exitTime", &AnimatorTransition::exitTime)
            .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
    }
};

// The state machine of a controller: its parameters, states and transitions. Read as one object so the
// names it uses are checked against each other when it loads.
struct AnimatorMachine {
    static constexpr const char* kAnyState = "Any";

    std::vector<std::string> bools;
    std::vector<std::string> triggers;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    int FindState(std::string_view name) const;
    int FindBool(std::string_view name) const;
    int FindTrigger(std::string_view name) const;
    // Empty when the machine is sound; otherwise what was expected, and `where` the path to the fault.
    std::string Check(std::vector<std::string>& where) const;
};

template <>
struct FieldCodec<AnimatorMachine> {
    static std::string Expected() {
        return "a state machine {\"bools\", \"triggers\", \"defaultState\", \"states\", \"transitions\"}";
    }
    static void Read(const nlohmann::json& j, AnimatorMachine& m, LoadContext& ctx);
};

}  // namespace eng
