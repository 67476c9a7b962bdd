// holvek-calibrate: registers a tracked station (a display's placement, the stylus tip, a head
// origin) from tracked poses, and with --write saves the result into the settings file.
#include "CalibrateOptions.h"
#include "Report.h"
#include "Steps.h"

#include "holvek/internal/Settings.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    using namespace holvek::calibrate;
    CalibrateOptions options;
    std::string problem;
    if (!parseCalibrateOptions(argc, argv, options, problem))
    {
        error("%s", problem.c_str());
        std::fputs(CALIBRATE_USAGE, stderr);
        return 2;
    }
    if (options.help)
    {
        std::fputs(CALIBRATE_USAGE, stdout);
        return 0;
    }
    // Every part of the kit (the tracker system, the display list, the writer) reads that one file.
    if (!options.settingsFile.empty())
        holvek::internal::Settings::setProcessFile(options.settingsFile.c_str());
    switch (options.step)
    {
    case CalibrateOptions::STEP_DISPLAY:
        return calibrateDisplay(options);
    case CalibrateOptions::STEP_TIP:
        return calibrateTip(options);
    case CalibrateOptions::STEP_HEAD:
        return calibrateHead(options);
    default:
        return 2;
    }
}
