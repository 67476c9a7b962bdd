#include "StereoDesk.h"

#include "holvek/test/EdidBlock.h"
#include "holvek/test/SettingsXml.h"

namespace holvek::stereo::test
{

// Display 1's entry differs from the placement a display without an entry gets, so that a merge
// that ignored it would show.
const DisplayGeometry StereoDesk::FIRST{-0.05f, -0.32f, -0.25f, -55.0f, 5.0f, 0.51f, 0.287f, 1920, 1080, 0, 0};
const DisplayGeometry StereoDesk::SECOND{0.45f, -0.1f, -0.35f, -20.0f, 35.0f, 0.6f, 0.34f, 2560, 1440, 1920, 0};

namespace
{

holvek::test::SettingsXml::Placement placement(const DisplayGeometry& g)
{
    return {{g.offsetX, g.offsetY, g.offsetZ}, {g.angleX, g.angleY}, g.width, g.height};
}

} // namespace

StereoDesk::StereoDesk()
{
    holvek::test::EdidDescription edid;
    edid.timing = holvek::test::fullHdTiming(527, 296);
    m_machine.drm().add(holvek::test::DrmTree::monitor("card0-DP-1", {"1920x1080"}, holvek::test::makeEdid(edid)));
    m_machine.drm().add(holvek::test::DrmTree::monitor("card0-DP-2", {"2560x1440"}));
    m_machine.writeSettings(
        holvek::test::SettingsXml().display(1, "desk", placement(FIRST)).display(2, "side", placement(SECOND)).text());
}

} // namespace holvek::stereo::test
