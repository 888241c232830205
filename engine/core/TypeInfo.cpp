/*
 * Answers questions about a type by walking from it up its base chain, so a derived type's entry
 * hides or precedes one of the same name in a base. Base() is read anew at each step, as a base
 * may register later than its derived type.
 */
#include "engine/core/TypeInfo.h"

namespace eng {

const char* Object::TypeName() const {
    return type_ ? type_->name.c_str() : "?";
}

// A type counts as its own kind; a null `other` matches nothing.
bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        if (t == other) return true;
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

void TypeInfo::FindOps(std::string_view op, std::vector<const OpInfo*>& out) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const auto& o : t->ops)
            if (o.name == op) out.push_back(&o);
}

// The argument count is part of the match, so a derived one-argument operation does not hide a
// two-argument one in a base.
const OpInfo* TypeInfo::FindOp(std::string_view op, size_t arity) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const auto& o : t->ops)
            if (o.name == op && o.params.size() == arity) return &o;
    return nullptr;
}

}  // namespace eng
