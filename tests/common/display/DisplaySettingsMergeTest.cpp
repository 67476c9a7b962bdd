#include "holvek/test/DisplayTestMachine.h"

#include "holvek/common/DisplayInfo.h"
#include "holvek/test/CaseName.h"
#include "holvek/test/EdidBlock.h"
#include "holvek/test/SettingsXml.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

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

// A settings file that is there but cannot be read is worth one warning naming it and why; a
// missing one (the first run) or a good one is not. The settings are read whatever displays there
// are, so these run on every platform.
struct SettingsFileCase
{
    const char* name;
    std::function<void(DisplayTestMachine&)> prepare;
    const char* reason; // null: no warning
};
void PrintTo(const SettingsFileCase& c, std::ostream* os)
{
    *os << c.name;
}

const SettingsFileCase SETTINGS_FILE_CASES[] = {
    {"Missing", [](DisplayTestMachine&) {}, nullptr},
    {"Readable", [](DisplayTestMachine& m) { m.writeSettings(SETTINGS); }, nullptr},
    {"Malformed", [](DisplayTestMachine& m) { m.writeSettings("<Settings>\n<Hardware>\n</Settings>\n"); },
     "Error reading end tag. (row 3, column 1)"},
    {"Empty", [](DisplayTestMachine& m) { m.writeSettings(""); }, "Error document empty."},
    {"AFolderWhereTheFileBelongs",
     [](DisplayTestMachine& m)
     { ASSERT_TRUE(holvek::platform::createDirectories(m.folder().file("user/Holvek/Settings.xml"))); },
     "not a regular file"},
};

class DisplaySettingsFile : public testing::TestWithParam<SettingsFileCase>
{
};

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::string::size_type at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_P(DisplaySettingsFile, WarnsOnceWhenTheFileIsThereButCannotBeRead)
{
    DisplayTestMachine machine;
    ASSERT_NO_FATAL_FAILURE(GetParam().prepare(machine));
    DisplayInfo info;
    const std::string log = machine.log();
    if (!GetParam().reason)
    {
        EXPECT_EQ(occurrences(log, "[WARN] Settings file"), 0) << log;
        return;
    }
    EXPECT_EQ(occurrences(log, "[WARN] Settings file"), 1) << log;
    const std::string entry = "[WARN] Settings file \"" + machine.folder().file("user/Holvek/Settings.xml") +
                              "\" cannot be read (" + GetParam().reason +
                              "): every display gets the default placement.\n";
    EXPECT_NE(log.find(entry), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Files, DisplaySettingsFile, testing::ValuesIn(SETTINGS_FILE_CASES), holvek::test::CaseName());

TEST_F(DisplaySettingsMerge, ASettingsFileThatCannotBeReadLeavesEveryDisplayAtTheDefault)
{
    ASSERT_NO_FATAL_FAILURE(
        m_machine.writeSettings("<Settings><Hardware><Displays primary_id=\"2\"><Display id=\"2\"></Displays>"));
    DisplayInfo info;
    ASSERT_EQ(info.getNumDisplays(), 2);
    expectDefaultPlacement(*info.getDisplay(1));
}

} // namespace
