#pragma once

#include "FrustumOracle.h"

#include "holvek/test/DisplayTestMachine.h"

namespace holvek::stereo::test
{

// Two monitors side by side, as display enumeration finds them without an X server: a DRM connector
// tree and a settings file that places both in front of the tracker. Lives in a temporary folder;
// the user's own settings are not read.
//   display 0: card0-DP-1, 1920 x 1080 at desktop x 0, an EDID giving 527 x 296 mm
//   display 1: card0-DP-2, 2560 x 1440 at desktop x 1920
class StereoDesk
{
public:
    StereoDesk();

    // The geometry the settings file gives each display, as the frustum must receive it.
    static const DisplayGeometry FIRST;
    static const DisplayGeometry SECOND;

private:
    holvek::test::DisplayTestMachine m_machine;
};

} // namespace holvek::stereo::test
