#pragma once

#include "InfoReport.h"

#include <string>

namespace holvek::info
{

// The report for a reader: one section per part, then the problems.
void printText(const InfoReport& report);
// One --watch sample as text lines.
void printWatchSample(const WatchSample& sample);
// The report as one JSON object (its shape is in the README's holvek-info section).
std::string toJson(const InfoReport& report);

// The orientation convention of the watch, named in both outputs.
extern const char* const ORIENTATION_CONVENTION;

} // namespace holvek::info
