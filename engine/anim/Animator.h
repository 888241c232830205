#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Response.h"
#include "engine/data/FieldCodec.h"

namespace eng {

class AnimatorController;
class ParticleService;
class SpriteRenderer;

// What the object does when one of its controller's clips reaches a keyed call of that name: bound
// from data like an event's response.
struct AnimatorKeyedCall {
    std::string call;
    Response response;
    static void Describe(StructFields<AnimatorKeyedCall>& f) {
        f.Field("call", &AnimatorKeyedCall::call).Field("response", &AnimatorKeyedCall::response);
    }
};

// An animation state machine on one object: the parameters (booleans and triggers by name) and, with a
// controller, the current state, whose clip it shows on the sprite renderer. Each frame it plays the
// state on by the scaled frame time, runs the keyed calls the clip passed (each exactly once per pass,
// however long the frame), then takes at most one transition: any-state transitions first, then the
// current state's, in the order the controller lists them. Everything it walks is sized when the
// controller is set, so a steady frame allocates nothing. Where nothing draws (the scene's ParticleService
// says so), the renderer is pointed at a state's clip when the state begins, not each frame.
class Animator : public Component {
public:
    // Configured.
    AnimatorController* controller = nullptr;
    Ref<SpriteRenderer> target;  // empty: the renderer on this object
    bool showClips = true;       // false: the clips keep time and keys, another component draws
    std::vector<AnimatorKeyedCall> keyedCalls;
    // Parameters known without a controller (or besides it), so they exist before the first frame.
    std::vector<std::string> boolParameters;
    std::vector<std::string> triggerParameters;

    // A parameter found once by name: set through it, a flag set every frame skips the search. It finds
    // its parameter again when the animator changed or rebuilt its parameters (a swapped controller).
    struct ParamHandle {
        std::string_view name;
        const Animator* owner = nullptr;
        uint32_t build = 0;
        int index = -1;
    };
    void SetBool(std::string_view name, bool value);
    void SetBool(ParamHandle& handle, bool value) {
        if (handle.owner != this || handle.build != builds_ ||
            static_cast<size_t>(handle.index) >= params_.size())
            Find(handle);
        Change(params_[static_cast<size_t>(handle.index)], value);
    }
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // True once per trigger: the machine consumes it.
    bool ConsumeTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Swaps the controller (a skin's look): parameters of the same name keep their values, the new
    // machine starts in its default state.
    void SetController(AnimatorController* next);
    AnimatorController* GetController() const { return controller; }
    // Takes a transition that already holds, without playing time on: a parameter just set shows at once.
    void Evaluate();
    // Jumps to a state by name from its start; false (and one log line) when there is none.
    bool Play(std::string_view state);

    // The current state: its name (empty without a controller), its length in seconds (its clip's
    // length over its speed; 0 without a clip), the seconds played in it, and the passes of its clip.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view state) const;
    float GetCurrentStateLength() const;
    float GetCurrentStateTime() const { return static_cast<float>(stateTime_); }
    float GetNormalizedTime() const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    struct Param {
        std::string name;
        bool value = false;
        bool trigger = false;
    };
    struct Cond {
        int param = -1;
        bool value = true;
    };
    struct Edge {
        int from = -1;  // -1: any state
        int to = 0;
        int condBegin = 0, condEnd = 0;
        bool hasExitTime = false;
        float exitTime = 1;
        bool toSelf = false;
    };
    struct Key {
        int state = 0;
        double time = 0;
        int call = -1;  // into keyedCalls; -1: nothing bound here
    };

    Param* FindParam(std::string_view name);
    const Param* FindParam(std::string_view name) const;
    Param& Ensure(std::string_view name, bool trigger);
    void Find(ParamHandle& handle);
    int ParamIndex(std::string_view name) const;
    void Build();
    template <class T>
    static std::vector<T> Room(size_t n) {
        std::vector<T> v;
        v.reserve(n);
        return v;
    }
    // Where a state's own transitions (in stateEdges_) and keys (in keys_, which lists them state by
    // state) lie, so a frame walks only those of the current state.
    struct StateIndex {
        int edgeBegin = 0, edgeEnd = 0;
        int keyBegin = 0, keyEnd = 0;
        bool timed = false;  // a transition out of it waits for an exit time
    };
    void Change(Param& p, bool value) {
        if (p.value == value) return;
        p.value = value;
        ++changes_;
    }
    void Enter(int state);
    void Show();
    bool Holds(const Edge& e, float normalizedTime) const;
    void Take(const Edge& e);
    void RunKeys(double from, double to);
    double StateLength(int state) const;

    // Made with the component, with room for a boss's machine, so building it when the object first
    // shows (often mid-run) allocates nothing; spareParams_ holds the last build's values meanwhile.
    std::vector<Param> params_ = Room<Param>(24);
    std::vector<Param> spareParams_ = Room<Param>(24);
    std::vector<Cond> conds_ = Room<Cond>(64);
    std::vector<Edge> edges_ = Room<Edge>(48);
    std::vector<Key> keys_ = Room<Key>(16);
    std::vector<int> anyEdges_ = Room<int>(48);    // transitions from any state, in the controller's order
    std::vector<int> stateEdges_ = Room<int>(48);  // the others, grouped by their state, each in order
    std::vector<StateIndex> states_ = Room<StateIndex>(32);
    bool anyTimed_ = false;  // a transition from any state waits for an exit time
    // Transitions hold by the parameters and the state alone unless one waits for an exit time: while
    // neither changed since an evaluation that took none, the next takes none either.
    uint32_t changes_ = 0;  // parameter values changed
    int settledState_ = -1;
    uint32_t settledChanges_ = 0;
    AnimatorController* built_ = nullptr;
    const ParticleService* drawn_ = nullptr;  // whether anything looks at the frames
    uint32_t builds_ = 0;  // times params_ was laid out again (handles hold indices into it)
    int state_ = -1;
    double stateTime_ = 0;  // within the current pass
    int passes_ = 0;        // whole passes of a looping clip since the state began
};

}  // namespace eng
