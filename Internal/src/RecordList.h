#pragma once

#include "NoThrow.h"

#include <vector>

// The list operations that the display and tracker sections share over their records: copies
// out by index, and appends and removals that mark the section dirty.

namespace holvek::internal::detail
{

// Copies list[index] into record; false, record untouched, when index is out of range.
template <typename Record> bool copyRecordAt(const std::vector<Record>& list, unsigned int index, Record& record)
{
    if (index >= list.size())
        return false;
    return noThrow(false,
                   [&]
                   {
                       record = list[index];
                       return true;
                   });
}

// Appends a copy and marks dirty; false, nothing changed, when there is no memory for it.
template <typename Record> bool appendRecord(std::vector<Record>& list, const Record& record, bool& dirty)
{
    return noThrow(false,
                   [&]
                   {
                       list.push_back(record);
                       dirty = true;
                       return true;
                   });
}

// Removes list[index] (the later records move up one place) and marks dirty; false when index
// is out of range.
template <typename Record> bool removeRecordAt(std::vector<Record>& list, unsigned int index, bool& dirty)
{
    if (index >= list.size())
        return false;
    list.erase(list.begin() + index);
    dirty = true;
    return true;
}

} // namespace holvek::internal::detail
