#include "holvek/test/DisplayTestMachine.h"

#include "holvek/common/DisplayInfo.h"
#include "holvek/test/EdidBlock.h"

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

const char* const SETTINGS = R"(<?xml version="1.0" ?>
<Settings>
    <Hardware>
        <DisplayHolvekEdids>
            <DisplayHolvekEdid string="HVKA1B2" comment="stereo display" />
            <DisplayHolvekEdid string="abc1234" comment="the wrong case accepts nothing" />
        </DisplayHolvekEdids>
        <Displays primary_id="2">
            <Display id="2" name="side">
                <Angle x="-45.000000" y="10.000000" />
                <Offset x="0.100000" y="-0.200000" z="-0.300000" />
                <Size width="0.600000" height="0.340000" />
            </Display>
        </Displays>
    </Hardware>
</Settings>
)";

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
        EXPECT_FLOAT_EQ(d.offset[0], 0.0f);
        EXPECT_FLOAT_EQ(d.offset[1], -0.345f);
        EXPECT_FLOAT_EQ(d.offset[2], -0.222f);
        EXPECT_FLOAT_EQ(d.angle[0], -60.0f);
        EXPECT_FLOAT_EQ(d.angle[1], 0.0f);
        EXPECT_FLOAT_EQ(d.physicalWidth, 0.525f);
        EXPECT_FLOAT_EQ(d.physicalHeight, 0.297f);
    }

    DisplayTestMachine m_machine;
};

TEST_F(DisplaySettingsMerge, AcceptsListedMonitorsAndPlacesDisplaysById)
{
    m_machine.writeSettings(SETTINGS);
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
    m_machine.writeSettings(SETTINGS);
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
    m_machine.writeSettings(SETTINGS);
    std::string path = m_machine.folder().file("user/Holvek/Settings.xml");
    DisplayInfo info;
    EXPECT_EQ(holvek::test::readFile(path), SETTINGS);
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
    GetParam().prepare(machine);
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

INSTANTIATE_TEST_SUITE_P(Files, DisplaySettingsFile, testing::ValuesIn(SETTINGS_FILE_CASES),
                         [](const testing::TestParamInfo<SettingsFileCase>& info)
                         { return std::string(info.param.name); });

TEST_F(DisplaySettingsMerge, ASettingsFileThatCannotBeReadLeavesEveryDisplayAtTheDefault)
{
    m_machine.writeSettings("<Settings><Hardware><Displays primary_id=\"2\"><Display id=\"2\"></Displays>");
    DisplayInfo info;
    ASSERT_EQ(info.getNumDisplays(), 2);
    expectDefaultPlacement(*info.getDisplay(1));
}

} // namespace
