#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

// An animation state machine's parameters: booleans and triggers by name. The clips and transitions of a
// controller are data; components drive the machine only through these parameters.
class Animator : public Component {
public:
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // True once per trigger: the machine consumes it.
    bool ConsumeTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Configured: the parameter names the controller knows, so parameters exist before the first frame.
    std::vector<std::string> boolParameters;
    std::vector<std::string> triggerParameters;

    void Awake() override;

private:
    struct Param {
        std::string name;
        bool value = false;
        bool trigger = false;
    };
    Param* FindParam(std::string_view name);
    const Param* FindParam(std::string_view name) const;
    Param& Ensure(std::string_view name, bool trigger);
    std::vector<Param> params_;
};

}  // namespace eng
