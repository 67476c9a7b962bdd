#pragma once

#include "holvek/internal/TrackerSettings.h"
#include "holvek/tracker/TrackerTarget.h"

namespace holvek::tracker
{

// Gives a target the pose filter its Target element names in the settings file:
//   <Filter type="OneEuro" min_cutoff="1" beta="40" derivative_cutoff="1" speed="filtered"/>
//   <Filter type="Averaging" threshold="0.05" level="0.25" start_rate="1" stop_rate="0.7"/>
//   <Filter type="None"/>, or no Filter element: the target's own averaging filter, off.
// Each setting may be left out (its default stays). A type, setting or value the filter does not
// take is logged as a warning naming the file, the device, the target and the value, and the rest
// is applied.
void applyFilterSettings(TrackerTarget& target, const internal::TrackerSettings::TrackerTargetInfo& info,
                         const char* deviceName, const char* settingsPath);

} // namespace holvek::tracker
