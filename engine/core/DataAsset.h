#pragma once
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace eng {

// A shared data asset: one instance per name, living for the whole application.
class DataAsset : public Object {
public:
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Called when the asset is loaded and when it is unloaded.
    virtual void OnEnable() {}
    virtual void OnDisable() {}

private:
    std::string name_;
};

}  // namespace eng
