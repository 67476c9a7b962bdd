// holvek-info: what the kit sees on this machine (the settings files, the displays, the tracker
// devices and their targets), optionally the tracked targets live, as text or JSON. Exit status 1
// when something the settings name does not work, each problem listed.
#include "Collect.h"
#include "KitLog.h"
#include "Output.h"

#include "holvek/internal/Settings.h"
#include "holvek/tracker/TrackerSystem.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

const char* const USAGE =
    "usage: holvek-info [--settings FILE] [--watch SECONDS] [--json]\n"
    "\n"
    "Reports what the kit sees: the settings files it tried and the one it read, the displays with\n"
    "their EDID identity, size, rectangle, placement and whether each is an accepted stereo display,\n"
    "the tracker devices with their plug-ins and targets, and the default targets.\n"
    "\n"
    "  --settings FILE    read this settings file instead of searching the profiles (as HOLVEK_SETTINGS)\n"
    "  --watch SECONDS    then capture the targets for that long and print each about ten times a\n"
    "                     second: position (mm), orientation, visibility, buttons, and the display and\n"
    "                     pixel a stylus points at\n"
    "  --json             the same as one JSON object (the shape is in the README)\n"
    "\n"
    "Exit status: 0 when everything the settings name works, 1 when something does not (each problem\n"
    "is listed), 2 for a command line it cannot read.\n";

// watchTargets calls its callback without a null test, so JSON mode passes this; the samples still
// collect in the report.
void printNothing(const holvek::info::WatchSample&) {}

} // namespace

int main(int argc, char** argv)
{
    double watchSeconds = 0.0;
    bool json = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        // Acts as soon as it is met: arguments after it are not looked at, though an error before
        // it has already ended the run.
        if (argument == "--help" || argument == "-h")
        {
            std::fputs(USAGE, stdout);
            return 0;
        }
        if (argument == "--json")
            json = true;
        else if (argument == "--watch" && i + 1 < argc)
        {
            char* end = nullptr;
            // strtod sets errno on overflow but does not clear it, so an old error would reject a
            // good number.
            errno = 0;
            watchSeconds = std::strtod(argv[++i], &end);
            // "5s" fails because end stops at the s, "1e999" through errno, "nan" and "inf"
            // through isfinite. An empty value leaves end on the terminator, and its 0 is refused
            // by the last test.
            if (errno != 0 || !end || *end != '\0' || !std::isfinite(watchSeconds) || watchSeconds <= 0.0)
            {
                std::fprintf(stderr, "holvek-info: --watch: \"%s\" is not a number of seconds above 0\n%s", argv[i],
                             USAGE);
                return 2;
            }
        }
        else if (argument == "--settings" && i + 1 < argc)
            holvek::internal::Settings::setProcessFile(argv[++i]);
        else
        {
            // An option that needs a value lands here when it is the last argument.
            std::fprintf(stderr, "holvek-info: %s \"%s\"\n%s",
                         argument == "--watch" || argument == "--settings" ? "a value is missing after"
                                                                           : "unknown argument",
                         argument.c_str(), USAGE);
            return 2;
        }
    }

    // Made before anything is collected, so that warnings from the settings on can reach it. The
    // arguments are read by now, so a file given with --settings is set before the first load.
    holvek::info::KitLog log;
    holvek::info::InfoReport report;
    holvek::info::collectSettings(report);
    holvek::info::collectDisplays(report);
    auto* system = new holvek::tracker::TrackerSystem();
    holvek::info::collectTracker(*system, report);
    // Taken after the collecting that fills it; what the kit logs during the watch is not in the
    // report.
    report.log = log.entries();
    if (!json)
        holvek::info::printText(report);
    if (watchSeconds > 0.0)
    {
        if (!json)
            std::printf("\nWatching for %.1f s; orientation: %s\n", watchSeconds, holvek::info::ORIENTATION_CONVENTION);
        holvek::info::watchTargets(*system, watchSeconds, report, json ? printNothing : holvek::info::printWatchSample);
    }
    // Released only after the watch, which uses its devices, and while log still exists.
    system->removeReference();
    // Printed last and in one piece, as the report then holds the watch samples too.
    if (json)
        std::fputs(holvek::info::toJson(report).c_str(), stdout);
    return report.problems.empty() ? 0 : 1;
}
