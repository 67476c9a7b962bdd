#pragma once

#include "holvek/common/DisplayInfo.h"

// The steps of taking a display snapshot, run by the DisplayInfo constructor.

namespace holvek::common::display
{

// Walks the adapters and their monitors and fills table[0 .. count) (the table must be all zero),
// at most capacity records; count is kept current so that a caller that catches an exception knows
// which records are complete. Logs "No graphics adapters found.\n" and "No monitors found.\n".
void enumerateDisplays(DisplayInfo::Display* table, int capacity, int& count);

// Sets each record's acceptance as a stereo display and its placement from the display settings
// (or the built-in placement where the settings have no entry for its displayId).
void applyDisplaySettings(DisplayInfo::Display* table, int count);

} // namespace holvek::common::display
