#include "holvek/test/DisplayTestMachine.h"

#include "holvek/common/DisplayInfo.h"
#include "holvek/test/EdidBlock.h"
#include "holvek/test/SettingsXml.h"

#include <gtest/gtest.h>

using holvek::common::DisplayInfo;
using holvek::test::DisplayTestMachine;
using holvek::test::DrmTree;
using holvek::test::EdidDescription;

namespace
{

// Settings values are written with six decimals and read back as floats: the nearest float.
constexpr float STORED_FLOAT_TOLERANCE = 1e-6f;

DrmTree::Connector monitor(const std::string& name, const char* manufacturer, std::uint16_t product)
{
    EdidDescription d;
    d.manufacturer = manufacturer;
    d.product = product;
    return DrmTree::monitor(name, {"1920x1080"}, holvek::test::makeEdid(d));
}

// Accepts the first monitor's identity and places display 2 only.
const std::string SETTINGS = holvek::test::SettingsXml()
                                 .acceptDisplay("HVKA1B2", "stereo display")
                                 .acceptDisplay("abc1234", "the wrong case accepts nothing")
                                 .primaryDisplay(2)
                                 .display(2, "side", {{0.1f, -0.2f, -0.3f}, {-45.0f, 10.0f}, 0.6f, 0.34f})
                                 .text();

class DisplaySettingsMerge : public testing::Test
{
protected:
    void SetUp() override
    {
        HOLVEK_SKIP_WITHOUT_DRM();
        m_machine.drm().add(monitor("card0-DP-1", "HVK", 0xA1B2));
        m_machine.drm().add(monitor("card0-DP-2", "ABC", 0x1234));
    }

    static void expectDefaultPlacement(const DisplayInfo::Display& d)
    {
        using Default = holvek::common::DefaultDisplayPlacement;
        EXPECT_FLOAT_EQ(d.offset[0], Default::OFFSET[0]);
        EXPECT_FLOAT_EQ(d.offset[1], Default::OFFSET[1]);
        EXPECT_FLOAT_EQ(d.offset[2], Default::OFFSET[2]);
        EXPECT_FLOAT_EQ(d.angle[0], Default::ANGLE[0]);
        EXPECT_FLOAT_EQ(d.angle[1], Default::ANGLE[1]);
        EXPECT_FLOAT_EQ(d.physicalWidth, Default::PHYSICAL_WIDTH);
        EXPECT_FLOAT_EQ(d.physicalHeight, Default::PHYSICAL_HEIGHT);
    }

    DisplayTestMachine m_machine;
};

TEST_F(DisplaySettingsMerge, AcceptsListedMonitorsAndPlacesDisplaysById)
{
    ASSERT_NO_FATAL_FAILURE(m_machine.writeSettings(SETTINGS));
    DisplayInfo info;
    ASSERT_EQ(info.getNumDisplays(), 2);
    const DisplayInfo::Display& first = *info.getDisplay(0);
    const DisplayInfo::Display& second = *info.getDisplay(1);

    EXPECT_TRUE(first.isHolvekDisplay);
    EXPECT_FALSE(second.isHolvekDisplay);

    // Display 1 has no entry: the built-in placement.
    expectDefaultPlacement(first);
    // Display 2 has one, whatever monitor it shows.
    EXPECT_NEAR(second.angle[0], -45.0f, STORED_FLOAT_TOLERANCE);
    EXPECT_NEAR(second.angle[1], 10.0f, STORED_FLOAT_TOLERANCE);
    EXPECT_NEAR(second.offset[0], 0.1f, STORED_FLOAT_TOLERANCE);
    EXPECT_NEAR(second.offset[1], -0.2f, STORED_FLOAT_TOLERANCE);
    EXPECT_NEAR(second.offset[2], -0.3f, STORED_FLOAT_TOLERANCE);
    EXPECT_NEAR(second.physicalWidth, 0.6f, STORED_FLOAT_TOLERANCE);
    EXPECT_NEAR(second.physicalHeight, 0.34f, STORED_FLOAT_TOLERANCE);
}

TEST_F(DisplaySettingsMerge, WithoutASettingsFileNothingIsAcceptedAndEveryDisplayIsAtTheDefault)
{
    DisplayInfo info;
    ASSERT_EQ(info.getNumDisplays(), 2);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FALSE(info.getDisplay(i)->isHolvekDisplay);
        expectDefaultPlacement(*info.getDisplay(i));
    }
}

TEST_F(DisplaySettingsMerge, TakesTheSettingsOnceAtConstruction)
{
    DisplayInfo before;
    ASSERT_NO_FATAL_FAILURE(m_machine.writeSettings(SETTINGS));
    EXPECT_FALSE(before.getDisplay(0)->isHolvekDisplay);
    DisplayInfo after;
    EXPECT_TRUE(after.getDisplay(0)->isHolvekDisplay);
    // A copy takes the other snapshot's table, settings values included.
    before = after;
    EXPECT_TRUE(before.getDisplay(0)->isHolvekDisplay);
    EXPECT_NEAR(before.getDisplay(1)->physicalWidth, 0.6f, STORED_FLOAT_TOLERANCE);
}

TEST_F(DisplaySettingsMerge, LeavesTheSettingsFileAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(m_machine.writeSettings(SETTINGS));
    DisplayInfo info;
    EXPECT_EQ(holvek::test::readFile(m_machine.userSettingsPath()), SETTINGS);
}

// Reading the settings is not free of writes: with no file of the user's own, the machine-wide file
// is copied into the user's profile, and that copy is what later loads read.
TEST_F(DisplaySettingsMerge, CopiesTheMachineWideFileIntoTheUsersProfile)
{
    ASSERT_NO_FATAL_FAILURE(m_machine.writeMachineSettings(SETTINGS));
    ASSERT_FALSE(holvek::test::exists(m_machine.userSettingsPath()));

    DisplayInfo info;
    ASSERT_EQ(info.getNumDisplays(), 2);
    EXPECT_TRUE(info.getDisplay(0)->isHolvekDisplay);
    EXPECT_NEAR(info.getDisplay(1)->physicalWidth, 0.6f, STORED_FLOAT_TOLERANCE);

    ASSERT_TRUE(holvek::test::exists(m_machine.userSettingsPath()));
    EXPECT_EQ(holvek::test::readFile(m_machine.machineSettingsPath()), SETTINGS) << "the machine-wide file stays";
    // The copy holds the same settings: with the machine-wide file gone, the next snapshot places the
    // displays as before.
    ASSERT_TRUE(holvek::platform::removeFile(m_machine.machineSettingsPath()));
    DisplayInfo again;
    EXPECT_TRUE(again.getDisplay(0)->isHolvekDisplay);
    EXPECT_NEAR(again.getDisplay(1)->physicalWidth, 0.6f, STORED_FLOAT_TOLERANCE);
}

} // namespace
