#include "engine/anim/Animator.h"

#include "engine/data/Reflect.h"

namespace eng {

void Animator::Awake() {
    params_.reserve(boolParameters.size() + triggerParameters.size() + 4);
    for (const auto& n : boolParameters) Ensure(n, false);
    for (const auto& n : triggerParameters) Ensure(n, true);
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

Animator::Param& Animator::Ensure(std::string_view name, bool trigger) {
    if (Param* p = FindParam(name)) return *p;
    params_.push_back({std::string(name), false, trigger});
    return params_.back();
}

void Animator::SetBool(std::string_view name, bool value) {
    Ensure(name, false).value = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Param* p = FindParam(name);
    return p && p->value;
}

void Animator::SetTrigger(std::string_view name) {
    Ensure(name, true).value = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = FindParam(name)) p->value = false;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    Param* p = FindParam(name);
    if (!p || !p->value) return false;
    p->value = false;
    return true;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Param* p = FindParam(name);
    return p && p->trigger && p->value;
}

ENG_REFLECT {
    Reflect<Animator>("Animator")
        .Field("boolParameters", &Animator::boolParameters)
        .Field("triggerParameters", &Animator::triggerParameters)
        .Op("SetTrigger", &Animator::SetTrigger)
        .Op("SetBool", &Animator::SetBool);
}

}  // namespace eng
