#pragma once

#include "InfoReport.h"

namespace holvek::tracker
{
class TrackerSystem;
} // namespace holvek::tracker

namespace holvek::info
{

// A target type's role as the settings name it ("HEAD", "PRIMARY", "SECONDARY"); "none" for another.
std::string roleName(int type);

// Each fills its part of the report and adds what does not work to report.problems.
void collectSettings(InfoReport& report);
void collectDisplays(InfoReport& report);
// Enables every device (loading its plug-in, as an application asking for a target would) and
// captures once, so that targets tell whether they are enabled and visible.
void collectTracker(tracker::TrackerSystem& system, InfoReport& report);
// Captures at the tracker's pace for seconds, one sample about every tenth of a second; each sample
// is handed to print as it is taken and kept in report.watch.
void watchTargets(tracker::TrackerSystem& system, double seconds, InfoReport& report,
                  void (*print)(const WatchSample&));

} // namespace holvek::info
