#pragma once

#include "holvek/common/DisplayInfo.h"

#include <cstddef>

// Decoding of a monitor's EDID block into the identity fields of a display record, and the check
// that a decoded block belongs to a monitor device id.

namespace holvek::common::display
{

// Zeroes the EDID fields of the record: manufacturerCode through productName.
void clearEdidFields(DisplayInfo::Display& record);

// Clears the EDID fields, then decodes each field whose bytes lie within the size bytes at data;
// nothing beyond them is read. The descriptors at 72, 90 and 108 are read only from blocks of at
// least 125 bytes. True when every field from the manufacturer code to the video input byte
// (bytes 8 to 20) was decoded.
bool decodeEdid(const unsigned char* data, std::size_t size, DisplayInfo::Display& record);

// Whether the monitor device id ("MONITOR\ABC1234\...") names the record's manufacturer code (the
// three characters from position 8) and model number (from position 11 up to the first backslash at
// or after position 9). Exact, case-sensitive comparisons.
bool edidMatchesMonitorDeviceId(const DisplayInfo::Display& record, const char* monitorDeviceId);

} // namespace holvek::common::display
