/*
 * Named values in a vector, searched in order from the front, so insertion order is kept and only
 * the first of several same-named values is found or replaced.
 */
#include "core/formatfields.h"

namespace vorka {

const std::string *FormatFields::find(std::string_view name) const
{
    for (const Field &field : m_fields) {
        if (field.first == name)
            return &field.second;
    }
    return nullptr;
}

void FormatFields::set(std::string_view name, std::string value)
{
    for (Field &field : m_fields) {
        if (field.first == name) {
            field.second = std::move(value);
            return;
        }
    }
    add(name, std::move(value));
}

} // namespace vorka
