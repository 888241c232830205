/*
 * Reads an animator's state machine from JSON and checks that its names, numbers and key frames
 * agree with each other. Read fills the fields at once but defers Check, since key frames can only
 * be compared with clips that have resolved. Check stops at the first fault and returns what was
 * expected, with the path to it in `where`; Read adds that path to the load context before
 * failing. The lookups return an index, or -1 for an unknown name.
 */
#include "engine/anim/AnimatorMachine.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/data/LoadContext.h"

namespace eng {

namespace {
// The first match wins, and Check relies on that to spot repeated names.
template <class List>
int IndexOf(const List& list, std::string_view name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return static_cast<int>(i);
    return -1;
}
}  // namespace

int AnimatorMachine::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorMachine::FindBool(std::string_view name) const {
    return IndexOf(bools, name);
}

int AnimatorMachine::FindTrigger(std::string_view name) const {
    return IndexOf(triggers, name);
}

std::string AnimatorMachine::Check(std::vector<std::string>& where) const {
    auto at = [&](std::initializer_list<std::string> path, std::string expected) {
        where.assign(path);
        return expected;
    };
    for (size_t i = 0; i < bools.size(); ++i) {
        if (bools[i].empty()) return at({"bools", std::to_string(i)}, "a parameter name");
        // Bools and triggers share one set of names. A repeat finds the earlier entry: in {"a",
        // "b", "a"} index 2 looks up as 0, so it is refused. A clash with a trigger is caught
        // here, so the trigger loop only compares triggers.
        if (IndexOf(bools, bools[i]) != static_cast<int>(i) || FindTrigger(bools[i]) >= 0)
            return at({"bools", std::to_string(i)}, "a parameter name not used before");
    }
    for (size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].empty()) return at({"triggers", std::to_string(i)}, "a parameter name");
        if (IndexOf(triggers, triggers[i]) != static_cast<int>(i))
            return at({"triggers", std::to_string(i)}, "a parameter name not used before");
    }
    if (states.empty()) return at({"states"}, "at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        const std::string si = std::to_string(i);
        if (s.name.empty() || s.name == kAnyState)
            return at({"states", si, "name"}, "a state name (not \"Any\", which means every state)");
        if (FindState(s.name) != static_cast<int>(i))
            return at({"states", si, "name"}, "a state name not used before");
        // NaN compares false with everything, so `< 0` alone would let it through.
        if (!std::isfinite(s.speed) || s.speed < 0)
            return at({"states", si, "speed"}, "a speed of 0 or more");
        for (size_t k = 0; k < s.keys.size(); ++k) {
            const AnimatorKey& key = s.keys[k];
            const std::string sk = std::to_string(k);
            if (key.call.empty()) return at({"states", si, "keys", sk, "call"}, "the name of a keyed call");
            // A state without a clip has 0 frames, so any key on it is refused; a clip of 4 frames
            // takes keys 0 to 3.
            const int frames = s.clip ? s.clip->frameCount() : 0;
            if (key.frame < 0 || key.frame >= frames)
                return at({"states", si, "keys", sk, "frame"},
                          "a frame of the state's clip, 0 to " + std::to_string(frames - 1) +
                              (s.clip ? "" : " (the state has no clip)"));
        }
    }
    if (defaultState.empty()) {
        where.clear();
    } else if (FindState(defaultState) < 0) {
        return at({"defaultState"}, "the name of one of the states");
    }
    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        const std::string ti = std::to_string(i);
        // Only `from` may be "Any": no state can bear that name, so `to` fails the lookup with it.
        if (t.from != kAnyState && FindState(t.from) < 0)
            return at({"transitions", ti, "from"}, "a state name or \"Any\"");
        if (FindState(t.to) < 0) return at({"transitions", ti, "to"}, "a state name");
        if (!std::isfinite(t.exitTime) || t.exitTime < 0)
            return at({"transitions", ti, "exitTime"}, "an exit time of 0 or more");
        if (!t.hasExitTime && t.conditions.empty())
            return at({"transitions", ti}, "a condition or an exit time (it would be taken every frame)");
        for (size_t c = 0; c < t.conditions.size(); ++c) {
            const AnimatorCondition& cond = t.conditions[c];
            const std::string ci = std::to_string(c);
            // Names are unique across both lists by now, so a parameter found here is not also a
            // bool.
            if (FindTrigger(cond.parameter) >= 0) {
                if (!cond.value)
                    return at({"transitions", ti, "conditions", ci, "value"},
                              "true (a trigger's condition is that it is set)");
            } else if (FindBool(cond.parameter) < 0) {
                return at({"transitions", ti, "conditions", ci, "parameter"},
                          "one of the machine's bools or triggers");
            }
        }
    }
    return {};
}

// The deferred check holds `m` by reference, so the machine must stay at the same address until
// that check has run.
void FieldCodec<AnimatorMachine>::Read(const nlohmann::json& j, AnimatorMachine& m, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail(Expected());
    StructFields<AnimatorMachine> f(j, m, ctx);
    f.Field("bools", &AnimatorMachine::bools)
        .Field("triggers", &AnimatorMachine::triggers)
        .Field("defaultState", &AnimatorMachine::defaultState)
        .Field("states", &AnimatorMachine::states)
        .Field("transitions", &AnimatorMachine::transitions);
    f.CheckNoUnknownKeys();
    // Clips resolve at the end of the load; the names are checked once they have.
    ctx.Defer([&m](LoadContext& c) {
        std::vector<std::string> where;
        std::string expected = m.Check(where);
        if (expected.empty()) return;
        // Outermost segment first, as Check lists them: states, 0, keys, 1, frame.
        for (const auto& seg : where) c.PushPointer(seg);
        c.Fail(expected);
    });
}

}  // namespace eng
