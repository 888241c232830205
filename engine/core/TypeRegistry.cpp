/*
 * Owns the registered types in one list, searched in order of registration, so the first of two
 * equal names is found.
 */
#include "engine/core/TypeRegistry.h"

#include <utility>

namespace eng {

TypeRegistry& TypeRegistry::Get() {
    // Built on first use, so static initialisers can register in whatever order they run.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name) {
    // Each type has its own allocation, so the returned reference survives growth of the list.
    types_.push_back(std::make_unique<TypeInfo>());
    types_.back()->name = std::move(name);
    return *types_.back();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (const auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

}  // namespace eng
