#pragma once

// The machine a C interface session runs on: the demo's Settings.xml in a temporary user profile,
// a DRM connector of the demo's stereo panel (native builds; under wine the display is wine's), the
// simulated tracker playing a script, and the two session programs beside the test program.

#include "holvek/test/DisplayTestMachine.h"

#include <string>

namespace holvek::capi::test
{

class SessionMachine
{
public:
    SessionMachine();

    // Runs one of the session programs (its file name in the test programs' folder) with a log of
    // its own; returns its exit code and leaves what it printed in output.
    int run(const std::string& program, std::string& output);

    holvek::test::DisplayTestMachine& machine() { return m_machine; }

private:
    // Read before the machine unsets it: under wine the session programs need wine's X display.
    std::string m_wineDisplay;
    holvek::test::DisplayTestMachine m_machine;
};

// The folder of the running test program, with its separator.
std::string testProgramFolder();

} // namespace holvek::capi::test
