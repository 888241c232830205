/*
 * Runs an AnimatorController's state machine and shows the current clip's frame on a
 * SpriteRenderer. Build flattens the machine into tables of edges, conditions and keys that refer
 * to each other by index. Each Update advances the time, runs the keys it crossed, shows the frame
 * and then lets Evaluate take at most one transition. The indices fit only the controller they
 * were built from, so OnEnable, Update and Evaluate rebuild when built_ differs from it. Keyed
 * calls may change the state midway, so state_ is checked again after them.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

namespace {
const std::string kNoState;

// Where frame `frame` of a clip begins, in the clip's own seconds.
double FrameStart(const AnimationClip& clip, int frame) {
    if (clip.durations.empty()) return clip.frameRate > 0 ? frame / static_cast<double>(clip.frameRate) : 0;
    // With durations 0.25, 0.5 and 0.25, frame 2 begins at 0.75.
    double t = 0;
    for (int i = 0; i < frame && i < static_cast<int>(clip.durations.size()); ++i)
        t += std::max(0.0f, clip.durations[static_cast<size_t>(i)]);
    return t;
}
}  // namespace

void Animator::Awake() {
    if (!target) target = gameObject()->GetComponent<SpriteRenderer>();
    if (Scene* s = scene()) drawn_ = &s->Service<ParticleService>();
    Build();
}

void Animator::OnEnable() {
    // Shown again (a pooled copy, a boss coming back): the machine starts over from its default state.
    if (built_ != controller) Build();
    if (controller) {
        const std::string& first = controller->machine.defaultState;
        Enter(first.empty() ? 0 : std::max(0, controller->machine.FindState(first)));
    }
}

Animator::Param* Animator::FindParam(std::string_view name) {
    for (auto& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

const Animator::Param* Animator::FindParam(std::string_view name) const {
    for (const auto& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

int Animator::ParamIndex(std::string_view name) const {
    for (size_t i = 0; i < params_.size(); ++i)
        if (params_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Finds the parameter or adds it as false. The trigger flag counts only when adding: an existing
// parameter keeps its kind.
Animator::Param& Animator::Ensure(std::string_view name, bool trigger) {
    if (Param* p = FindParam(name)) return *p;
    params_.push_back({std::string(name), false, trigger});
    return params_.back();
}

// Rebuilds every table from the controller and enters the default state. Parameters come first,
// because the conditions look up their indices; edges come next, because the per-state lists point
// into them.
void Animator::Build() {
    spareParams_.swap(params_);  // both keep their room
    // Find stamps handles with this number, since an index from before a rebuild may mean another
    // parameter after it.
    ++builds_;
    params_.clear();
    const std::vector<Param>& old = spareParams_;
    auto add = [&](const std::string& n, bool trigger) {
        // The first to declare a name fixes its kind: this component's bools, then its triggers,
        // then the controller's.
        if (FindParam(n)) return;
        bool value = false;
        // A value survives the rebuild only if name and kind both match; otherwise the parameter
        // starts false.
        for (const auto& o : old)
            if (o.name == n && o.trigger == trigger) value = o.value;
        params_.push_back({n, value, trigger});
    };
    for (const auto& n : boolParameters) add(n, false);
    for (const auto& n : triggerParameters) add(n, true);
    conds_.clear();
    edges_.clear();
    keys_.clear();
    anyEdges_.clear();
    stateEdges_.clear();
    states_.clear();
    anyTimed_ = false;
    settledState_ = -1;
    ++changes_;
    built_ = controller;
    state_ = -1;
    stateTime_ = 0;
    passes_ = 0;
    if (!controller) {
        for (const auto& o : old)
            if (!FindParam(o.name)) params_.push_back(o);
        return;
    }
    const AnimatorMachine& m = controller->machine;
    for (const auto& n : m.bools) add(n, false);
    for (const auto& n : m.triggers) add(n, true);
    params_.reserve(params_.size() + 8);  // room for a few names set from code only
    for (const AnimatorTransition& t : m.transitions) {
        Edge e;
        e.from = t.from == AnimatorMachine::kAnyState ? -1 : m.FindState(t.from);
        // As with the default state, an unknown target name becomes state 0.
        e.to = std::max(0, m.FindState(t.to));
        e.hasExitTime = t.hasExitTime;
        e.exitTime = t.exitTime;
        e.toSelf = t.canTransitionToSelf;
        // Conditions of one edge lie together as [condBegin, condEnd): two for the first edge and
        // one for the second give [0, 2) and [2, 3).
        e.condBegin = static_cast<int>(conds_.size());
        // An undeclared parameter gets index -1, and Holds then refuses the edge.
        for (const AnimatorCondition& c : t.conditions) conds_.push_back({ParamIndex(c.parameter), c.value});
        e.condEnd = static_cast<int>(conds_.size());
        edges_.push_back(e);
    }
    for (size_t i = 0; i < edges_.size(); ++i) {
        if (edges_[i].from >= 0) continue;
        anyEdges_.push_back(static_cast<int>(i));
        // An exit time can come due with no parameter changing, so Evaluate may not skip its check
        // while such an edge applies.
        anyTimed_ = anyTimed_ || edges_[i].hasExitTime;
    }
    for (size_t s = 0; s < m.states.size(); ++s) {
        const AnimatorState& st = m.states[s];
        StateIndex index;
        index.edgeBegin = static_cast<int>(stateEdges_.size());
        // Edges keep the machine's order within a state, so the first one listed that holds wins
        // in Evaluate.
        for (size_t i = 0; i < edges_.size(); ++i) {
            if (edges_[i].from != static_cast<int>(s)) continue;
            stateEdges_.push_back(static_cast<int>(i));
            index.timed = index.timed || edges_[i].hasExitTime;
        }
        index.edgeEnd = static_cast<int>(stateEdges_.size());
        index.keyBegin = static_cast<int>(keys_.size());
        for (const AnimatorKey& k : st.keys) {
            Key key;
            key.state = static_cast<int>(s);
            key.time = st.clip ? FrameStart(*st.clip, k.frame) : 0;
            // Without a break, the last entry with a matching name wins.
            for (size_t i = 0; i < keyedCalls.size(); ++i)
                if (keyedCalls[i].call == k.call) key.call = static_cast<int>(i);
            keys_.push_back(key);
        }
        index.keyEnd = static_cast<int>(keys_.size());
        states_.push_back(index);
    }
    if (!m.states.empty()) Enter(m.defaultState.empty() ? 0 : std::max(0, m.FindState(m.defaultState)));
}

void Animator::SetController(AnimatorController* next) {
    controller = next;
    Build();
}

// Jumps to a state without asking any edge or clearing triggers. An unknown name leaves the
// current state running.
bool Animator::Play(std::string_view state) {
    const int s = controller ? controller->machine.FindState(state) : -1;
    if (s < 0) {
        Log::Error("ERROR: Animator on " + gameObject()->name() + " has no state \"" + std::string(state) +
                   "\"");
        return false;
    }
    Enter(s);
    return true;
}

// Clearing settledState_ makes the next Evaluate look at the edges again. Keys at time 0 do not
// run here but in the next Update, whose range starts at 0.
void Animator::Enter(int state) {
    settledState_ = -1;
    state_ = state;
    stateTime_ = 0;
    passes_ = 0;
    Show();
}

double Animator::StateLength(int state) const {
    if (!controller || state < 0) return 0;
    const AnimationClip* clip = controller->machine.states[static_cast<size_t>(state)].clip;
    return clip ? clip->length() : 0;
}

const std::string& Animator::CurrentStateName() const {
    return controller && state_ >= 0 ? controller->machine.states[static_cast<size_t>(state_)].name
                                     : kNoState;
}

bool Animator::IsInState(std::string_view state) const {
    return state_ >= 0 && CurrentStateName() == state;
}

float Animator::GetCurrentStateLength() const {
    if (!controller || state_ < 0) return 0;
    const float speed = controller->machine.states[static_cast<size_t>(state_)].speed;
    const double len = StateLength(state_);
    return static_cast<float>(speed > 0 ? len / speed : len);
}

// Whole passes plus the fraction of the current one: two passes and 0.25 s into a 0.5 s clip give
// 2.5. A clip that does not loop goes on past 1, since Update lets its time run on.
float Animator::GetNormalizedTime() const {
    const double len = StateLength(state_);
    if (!(len > 0)) return 1.0f;  // a state with nothing to play has played it
    return static_cast<float>(passes_ + stateTime_ / len);
}

void Animator::Show() {
    if (!controller || state_ < 0 || !showClips) return;
    const AnimationClip* clip = controller->machine.states[static_cast<size_t>(state_)].clip;
    SpriteRenderer* r = target;
    if (clip && r) r->sprite = clip->FrameSprite(clip->FrameAt(stateTime_));
}

// Runs keys with from <= time < to. A key at 0.2 is left out of 0.1 to 0.2 and run in 0.2 to 0.3,
// so it runs once.
void Animator::RunKeys(double from, double to) {
    const int state = state_;
    if (state < 0 || static_cast<size_t>(state) >= states_.size()) return;
    const StateIndex& index = states_[static_cast<size_t>(state)];
    for (int i = index.keyBegin; i < index.keyEnd && static_cast<size_t>(i) < keys_.size(); ++i) {
        const Key& k = keys_[static_cast<size_t>(i)];
        if (k.state != state || k.time < from || k.time >= to) continue;
        if (k.call >= 0) keyedCalls[static_cast<size_t>(k.call)].response.Invoke();
        if (state_ != state) return;  // a call moved the machine on
    }
}

// All conditions must match, and the exit time is a lower bound: at 0.9, any normalized time from
// 0.9 on passes. An edge with neither holds at once.
bool Animator::Holds(const Edge& e, float normalizedTime) const {
    if (e.hasExitTime && normalizedTime < e.exitTime) return false;
    for (int i = e.condBegin; i < e.condEnd; ++i) {
        const Cond& c = conds_[static_cast<size_t>(i)];
        if (c.param < 0) return false;
        const Param& p = params_[static_cast<size_t>(c.param)];
        if (p.value != c.value) return false;
    }
    return true;
}

// Resets the triggers the edge asked for, so that one firing does not go on to drive further
// transitions; bools keep their value. Call it only after Holds, which has ruled out indices of
// -1.
void Animator::Take(const Edge& e) {
    for (int i = e.condBegin; i < e.condEnd; ++i) {
        const Cond& c = conds_[static_cast<size_t>(i)];
        Param& p = params_[static_cast<size_t>(c.param)];
        if (p.trigger) Change(p, false);
    }
    Enter(e.to);
}

void Animator::Update() {
    if (built_ != controller) Build();
    if (!controller || state_ < 0) return;
    const AnimatorState& st = controller->machine.states[static_cast<size_t>(state_)];
    const int state = state_;
    const double len = StateLength(state_);
    double prev = stateTime_;
    double cur = prev + static_cast<double>(Time::deltaTime()) * st.speed;
    if (len > 0 && st.clip->loop) {
        // Every pass the frame crossed runs its keys once; a short clip in a long frame makes several.
        for (int guard = 0; cur >= len && guard < 1000; ++guard) {
            // A 0.5 s clip going from 0.4 to 1.2 runs 0.4 to 0.5, then 0 to 0.5, and is left with
            // 0 to 0.2 and two more passes.
            RunKeys(prev, len);
            // Enter has already set the new state's time; going on would overwrite it with the old
            // state's.
            if (state_ != state) return;
            cur -= len;
            prev = 0;
            ++passes_;
        }
        if (cur >= len) cur = 0;
        RunKeys(prev, cur);
    } else if (len > 0) {
        // Once prev has reached the end, this range is empty and no key runs twice.
        RunKeys(prev, std::min(cur, len));
    }
    if (state_ != state) return;
    stateTime_ = cur;
    if (!drawn_ || drawn_->simulating()) Show();
    Evaluate();
}

void Animator::Evaluate() {
    if (built_ != controller) Build();
    if (!controller || state_ < 0) return;
    if (static_cast<size_t>(state_) >= states_.size()) return;
    const StateIndex& index = states_[static_cast<size_t>(state_)];
    const bool timed = anyTimed_ || index.timed;
    // No edge held last time and nothing has changed since, so none can hold now.
    if (!timed && state_ == settledState_ && changes_ == settledChanges_) return;
    const float normalizedTime = GetNormalizedTime();
    for (int i : anyEdges_) {
        const Edge& e = edges_[static_cast<size_t>(i)];
        // Without the toSelf check, an any-state edge back to the current state would restart it
        // for as long as its conditions held.
        if ((e.to != state_ || e.toSelf) && Holds(e, normalizedTime)) return Take(e);
    }
    for (int i = index.edgeBegin; i < index.edgeEnd; ++i) {
        const Edge& e = edges_[static_cast<size_t>(stateEdges_[static_cast<size_t>(i)])];
        if (Holds(e, normalizedTime)) return Take(e);
    }
    settledState_ = state_;
    settledChanges_ = changes_;
}

void Animator::SetBool(std::string_view name, bool value) {
    Change(Ensure(name, false), value);
}

void Animator::Find(ParamHandle& handle) {
    Ensure(handle.name, false);
    handle.owner = this;
    handle.build = builds_;
    handle.index = ParamIndex(handle.name);
}

bool Animator::GetBool(std::string_view name) const {
    const Param* p = FindParam(name);
    return p && p->value;
}

// Stays set across frames until an edge takes it or code resets it.
void Animator::SetTrigger(std::string_view name) {
    Change(Ensure(name, true), true);
}

void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = FindParam(name)) Change(*p, false);
}

bool Animator::ConsumeTrigger(std::string_view name) {
    Param* p = FindParam(name);
    if (!p || !p->value) return false;
    Change(*p, false);
    return true;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Param* p = FindParam(name);
    return p && p->trigger && p->value;
}

// The cast picks the SetBool overload that takes a name.
ENG_REFLECT {
    Reflect<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("target", &Animator::target)
        .Field("showClips", &Animator::showClips)
        .Field("keyedCalls", &Animator::keyedCalls)
        .Field("boolParameters", &Animator::boolParameters)
        .Field("triggerParameters", &Animator::triggerParameters)
        .Op("SetTrigger", &Animator::SetTrigger)
        .Op("SetBool", static_cast<void (Animator::*)(std::string_view, bool)>(&Animator::SetBool))
        .Op("Play", &Animator::Play)
        .Op("SetController", &Animator::SetController);
}

}  // namespace eng
