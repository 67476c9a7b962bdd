#pragma once

#include <string>

namespace holvek::calibrate
{

// What the command line asks for. Lengths as the user gives them: millimetres for limits, metres
// for positions and sizes.
struct CalibrateOptions
{
    enum Step
    {
        STEP_NONE,
        STEP_DISPLAY,
        STEP_TIP,
        STEP_HEAD
    };

    Step step = STEP_NONE;
    bool help = false;
    bool write = false;
    bool force = false;
    bool noWindow = false;       // display: print the targets only, without a window of their own
    int displayId = 0;           // 0: the first accepted stereo display, else display 1
    bool hasSize = false;        // --size: the picture's width and height instead of the settings'
    double size[2] = {0.0, 0.0}; // metres
    double maxResidualMm = -1.0; // -1: the step's own default
    double lostAfterSeconds = 5.0;
    int samples = 200;        // tip: poses collected while pivoting
    double holdSeconds = 1.0; // head: how long the head is held still
    bool hasSeat = false;
    double seat[3] = {0.0, 0.0, 0.0}; // metres, tracker space
    double distance = -1.0;           // metres in front of the display centre; -1: the kit's default
    std::string settingsFile;         // --settings: the one file to read and write (as HOLVEK_SETTINGS)
};

// Fills options from argv; false with the reason in error for anything it cannot read.
bool parseCalibrateOptions(int argc, char** argv, CalibrateOptions& options, std::string& error);

extern const char* const CALIBRATE_USAGE;

} // namespace holvek::calibrate
