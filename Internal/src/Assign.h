#pragma once

#include "NoThrow.h"

#include <string>

// The two ways the settings setters mark their object dirty.

namespace holvek::internal::detail
{

// Stores value and marks dirty, also when it equals what is stored.
template <typename Value> void assignAndMarkDirty(Value& member, const Value& value, bool& dirty)
{
    member = value;
    dirty = true;
}

// Stores value and marks dirty only when it differs from what is stored.
template <typename Value> void assignIfChanged(Value& member, const Value& value, bool& dirty)
{
    if (!(member == value))
    {
        member = value;
        dirty = true;
    }
}

// Stores a copy of text and marks dirty; a null text (or no memory for the copy) is refused
// and changes nothing.
inline bool assignText(std::string& member, const char* text, bool& dirty)
{
    if (!text)
        return false;
    return noThrow(false,
                   [&]
                   {
                       member = text;
                       dirty = true;
                       return true;
                   });
}

} // namespace holvek::internal::detail
