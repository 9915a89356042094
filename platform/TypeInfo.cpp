/*
 * Answers name lookups for a component class by walking from its own table up through its bases.
 * The nearest class wins, so an operation or field registered again in a derived class hides the
 * base's entry. A name found nowhere gives false or null.
 */
#include "platform/TypeInfo.h"

namespace patrol {

bool TypeInfo::IsA(std::string_view typeName) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t->name_ == typeName) return true;
    return false;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        auto it = t->ops_.find(name);
        if (it != t->ops_.end()) return &it->second;
    }
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        auto it = t->fields_.find(name);
        if (it != t->fields_.end()) return &it->second;
    }
    return nullptr;
}

// The class's own names come first, in the map's sorted order, then those of its bases; a name
// registered at two levels is listed twice.
std::vector<std::string> TypeInfo::OperationNames() const {
    std::vector<std::string> names;
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& [name, op] : t->ops_) names.push_back(name);
    return names;
}

std::vector<std::string> TypeInfo::FieldNames() const {
    std::vector<std::string> names;
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& [name, field] : t->fields_) names.push_back(name);
    return names;
}

std::vector<std::string> TypeInfo::DelayedCallNames() const {
    std::vector<std::string> names;
    for (const TypeInfo* t = this; t; t = t->base_)
        names.insert(names.end(), t->delayedCalls_.begin(), t->delayedCalls_.end());
    return names;
}

}  // namespace patrol
