#include "StereoDesk.h"

#include "holvek/test/EdidBlock.h"

namespace holvek::stereo::test
{

const DisplayGeometry StereoDesk::FIRST{0.0f, -0.345f, -0.222f, -60.0f, 0.0f, 0.525f, 0.297f, 1920, 1080, 0, 0};
const DisplayGeometry StereoDesk::SECOND{0.45f, -0.1f, -0.35f, -20.0f, 35.0f, 0.6f, 0.34f, 2560, 1440, 1920, 0};

namespace
{

const char* const SETTINGS = R"(<?xml version="1.0" ?>
<Settings>
    <Hardware>
        <Displays primary_id="1">
            <Display id="1" name="desk">
                <Angle x="-60.000000" y="0.000000" />
                <Offset x="0.000000" y="-0.345000" z="-0.222000" />
                <Size width="0.525000" height="0.297000" />
            </Display>
            <Display id="2" name="side">
                <Angle x="-20.000000" y="35.000000" />
                <Offset x="0.450000" y="-0.100000" z="-0.350000" />
                <Size width="0.600000" height="0.340000" />
            </Display>
        </Displays>
    </Hardware>
</Settings>
)";

} // namespace

StereoDesk::StereoDesk()
{
    holvek::test::EdidDescription edid;
    edid.timing = holvek::test::fullHdTiming(527, 296);
    m_machine.drm().add(holvek::test::DrmTree::monitor("card0-DP-1", {"1920x1080"}, holvek::test::makeEdid(edid)));
    m_machine.drm().add(holvek::test::DrmTree::monitor("card0-DP-2", {"2560x1440"}));
    m_machine.writeSettings(SETTINGS);
}

} // namespace holvek::stereo::test
