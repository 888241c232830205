#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace eng {

// Every registered type, by name (types register themselves from static initialisers).
class TypeRegistry {
public:
    static TypeRegistry& Get();
    TypeInfo& Add(std::string name);
    const TypeInfo* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<TypeInfo>>& All() const { return types_; }

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

}  // namespace eng
