/*
 * Checks how DisplaySettings loads, searches, edits and writes the displays and the list of
 * accepted display identities. Most tests pass XML to SettingsFile, which writes and loads it at
 * once, then take the display section by reference and compare its answers with that XML. Edits
 * stay in memory and set the dirty flag until save() on the section puts them into the file. The
 * section is handed out by the Settings object that reload() replaces, so it has to be fetched
 * anew after a reload.
 */
#include "SettingsFiles.h"

#include "holvek/internal/DisplaySettings.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace holvek::internal
{
namespace
{

using test::SettingsFile;
using test::settingsXml;

// An accepted identity is manufacturer code and model number in one string: "ABC" and "1234" give
// "ABC1234". The second entry has letters in its model part, which the upper and lower case checks
// need, and no comment attribute.
const std::string ACCEPTED = "<DisplayHolvekEdids>"
                             "<DisplayHolvekEdid string=\"ABC1234\" comment=\"first panel\"/>"
                             "<DisplayHolvekEdid string=\"HVK0A1F\"/>"
                             "</DisplayHolvekEdids>";

// Id 2 occurs twice, so a lookup by id shows which one wins. The elements also leave out different
// children, which shows whether values leak from one display into the next.
const std::string THREE_DISPLAYS = "<Displays primary_id=\"2\">"
                                   "<Display id=\"1\" name=\"left\"><Offset x=\"1\" y=\"2\" z=\"3\"/></Display>"
                                   "<Display id=\"2\" name=\"centre\"><Angle x=\"-60\" y=\"0\"/>"
                                   "<Size width=\"0.525\" height=\"0.297\"/></Display>"
                                   "<Display id=\"2\" name=\"duplicate\"/>"
                                   "</Displays>";

// The name must fit into data.name together with its terminator, since the copy has no length
// check; the callers pass short literals.
DisplaySettings::DisplayData display(int id, const char* name)
{
    DisplaySettings::DisplayData data;
    data.id = id;
    std::strcpy(data.name, name);
    return data;
}

struct IdentityCase
{
    const char* name;
    const char* manufacturer;
    const char* model;
    bool accepted;
};

class AcceptedDisplay : public testing::TestWithParam<IdentityCase>
{
};

TEST_P(AcceptedDisplay, MatchesTheJoinedSevenCharacterIdentityExactly)
{
    SettingsFile file(settingsXml("<Hardware>" + ACCEPTED + "</Hardware>"));
    auto& displays = file.section<DisplaySettings>(SettingsBase::TYPE_DISPLAY);
    EXPECT_EQ(displays.isManufacturerCodeModelNumberValidHolvekDisplay(GetParam().manufacturer, GetParam().model),
              GetParam().accepted);
}

// The two parts are joined before comparing, so "AB" with "C1234" is accepted just like "ABC" with
// "1234". The blank makes eight characters and "123" only six, so neither equals an entry. Letter
// case counts, and a null part gives false.
const IdentityCase IDENTITIES[] = {
    {"Listed", "ABC", "1234", true},         {"SecondEntry", "HVK", "0A1F", true},
    {"SplitElsewhere", "AB", "C1234", true}, {"TrailingBlank", "ABC", "1234 ", false},
    {"LowerCase", "abc", "1234", false},     {"LowerHex", "HVK", "0a1f", false},
    {"TooShort", "ABC", "123", false},       {"NotListed", "XYZ", "1234", false},
    {"NullCode", nullptr, "1234", false},    {"NullModel", "ABC", nullptr, false},
};

INSTANTIATE_TEST_SUITE_P(DisplaySettings, AcceptedDisplay, testing::ValuesIn(IDENTITIES), holvek::test::CaseName());

// The file has displays but no accepted list. An empty list refuses everything, even the identity
// that ACCEPTED would allow.
TEST(DisplaySettings, WithoutAcceptedListNothingIsAccepted)
{
    SettingsFile file(settingsXml("<Hardware>" + THREE_DISPLAYS + "</Hardware>"));
    auto& displays = file.section<DisplaySettings>(SettingsBase::TYPE_DISPLAY);
    EXPECT_EQ(displays.getNumDisplayEdids(), 0u);
    EXPECT_FALSE(displays.isManufacturerCodeModelNumberValidHolvekDisplay("ABC", "1234"));
}

TEST(DisplaySettings, LoadsEachDisplayFromZeroAndFindsTheFirstOfAnId)
{
    SettingsFile file(settingsXml("<Hardware>" + THREE_DISPLAYS + "</Hardware>"));
    auto& displays = file.section<DisplaySettings>(SettingsBase::TYPE_DISPLAY);
    EXPECT_EQ(displays.getPrimaryId(), 2);
    ASSERT_EQ(displays.getNumDisplays(), 3u);

    DisplaySettings::DisplayData data;
    // The second and third elements both have id 2; the search takes the earlier one in file
    // order, "centre".
    ASSERT_TRUE(displays.getDisplayById(2, data));
    EXPECT_STREQ(data.name, "centre");
    EXPECT_EQ(data.angle[0], -60.0f);
    // Exact: "0.525" narrowed to float is the literal 0.525f.
    EXPECT_EQ(data.width, 0.525f);
    EXPECT_EQ(data.height, 0.297f);
    // The centre display has no Offset: zero, not the previous display's (1, 2, 3).
    EXPECT_EQ(data.offset[0], 0.0f);
    EXPECT_EQ(data.offset[2], 0.0f);
    // Indexes count from 0 in file order, so 0 is "left", whose Offset z is 3, and 3 is already
    // one past the last display.
    ASSERT_TRUE(displays.getDisplayByIndex(0, data));
    EXPECT_EQ(data.offset[2], 3.0f);
    EXPECT_FALSE(displays.getDisplayByIndex(3, data));
    EXPECT_FALSE(displays.getDisplayById(7, data));

    // Removes one match only, the first. The same lookup then reaches the second display with id
    // 2.
    EXPECT_TRUE(displays.removeDisplayById(2));
    ASSERT_TRUE(displays.getDisplayById(2, data));
    EXPECT_STREQ(data.name, "duplicate");
    EXPECT_TRUE(displays.isDirty());
}

TEST(DisplaySettings, AddRefusesAKnownIdAndDirtyFollowsChanges)
{
    SettingsFile file(settingsXml("<Hardware>" + THREE_DISPLAYS + "</Hardware>"));
    auto& displays = file.section<DisplaySettings>(SettingsBase::TYPE_DISPLAY);
    // The file already says 2, so the call succeeds but counts as no change.
    EXPECT_TRUE(displays.setPrimaryId(2));
    EXPECT_FALSE(displays.isDirty());
    // Id 1 is taken, so the add is refused, and a refusal must touch neither the list nor the
    // dirty flag.
    EXPECT_FALSE(displays.addDisplay(display(1, "again")));
    EXPECT_FALSE(displays.isDirty());
    EXPECT_EQ(displays.getNumDisplays(), 3u);
    EXPECT_TRUE(displays.addDisplay(display(4, "new")));
    EXPECT_TRUE(displays.isDirty());

    // Built from a null argument, the section still takes edits in memory and marks them dirty,
    // but save() and loadFromDefault() report false.
    DisplaySettings fresh(nullptr);
    EXPECT_FALSE(fresh.removeDisplayByIndex(0));
    EXPECT_FALSE(fresh.removeDisplayById(1));
    EXPECT_FALSE(fresh.isDirty());
    // The primary id defaults to 1, so 3 is a real change.
    EXPECT_TRUE(fresh.setPrimaryId(3));
    EXPECT_TRUE(fresh.isDirty());
    EXPECT_FALSE(fresh.save());
    EXPECT_FALSE(fresh.loadFromDefault());
}

TEST(DisplaySettings, SaveReplacesTheDisplaysAndLeavesTheAcceptedList)
{
    SettingsFile file(settingsXml("<Hardware>" + ACCEPTED + THREE_DISPLAYS + "</Hardware>"));
    auto& displays = file.section<DisplaySettings>(SettingsBase::TYPE_DISPLAY);
    // Later displays move down after a removal, so index 0 is the right one in each round.
    while (displays.getNumDisplays() > 0)
        displays.removeDisplayByIndex(0);
    DisplaySettings::DisplayData only = display(1, "only");
    only.angle[0] = -60.0f;
    only.offset[1] = -0.345f;
    only.offset[2] = -0.222f;
    only.width = 0.525f;
    only.height = 0.297f;
    ASSERT_TRUE(displays.addDisplay(only));
    ASSERT_TRUE(displays.save());
    EXPECT_FALSE(displays.isDirty());

    // The accepted list is written back with its comment attribute, while the three old displays
    // are gone. The primary id stays 2 although no display has that id now, and the values not set
    // above appear as 0.000000.
    EXPECT_EQ(file.text(), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                           "<Settings version=\"1\">\n"
                           "    <Hardware>\n"
                           "        <DisplayHolvekEdids>\n"
                           "            <DisplayHolvekEdid string=\"ABC1234\" comment=\"first panel\" />\n"
                           "            <DisplayHolvekEdid string=\"HVK0A1F\" />\n"
                           "        </DisplayHolvekEdids>\n"
                           "        <Displays primary_id=\"2\">\n"
                           "            <Display id=\"1\" name=\"only\">\n"
                           "                <Angle x=\"-60.000000\" y=\"0.000000\" />\n"
                           "                <Offset x=\"0.000000\" y=\"-0.345000\" z=\"-0.222000\" />\n"
                           "                <Size width=\"0.525000\" height=\"0.297000\" />\n"
                           "            </Display>\n"
                           "        </Displays>\n"
                           "    </Hardware>\n"
                           "</Settings>\n");
}

TEST(DisplaySettings, LongTextIsCutAndAMissingDisplaysElementKeepsDefaults)
{
    // 300 characters are more than either text field holds; 127 are kept, followed by the
    // terminator.
    std::string longName(300, 'n');
    SettingsFile file(settingsXml("<Hardware><DisplayHolvekEdids><DisplayHolvekEdid string=\"" + longName +
                                  "\" comment=\"" + longName + "\"/></DisplayHolvekEdids></Hardware>"));
    auto& displays = file.section<DisplaySettings>(SettingsBase::TYPE_DISPLAY);
    // The accepted list loads even though the section reports false for its missing Displays.
    EXPECT_FALSE(displays.load());
    DisplaySettings::DisplayManufacturerModelEdidData entry;
    ASSERT_TRUE(displays.getDisplayEdidByIndex(0, entry));
    EXPECT_EQ(std::strlen(entry.string), 127u);
    EXPECT_EQ(std::strlen(entry.comment), 127u);
    EXPECT_FALSE(displays.getDisplayEdidByIndex(1, entry));
    // With no Displays element the primary id stays at its default and the list stays empty.
    EXPECT_EQ(displays.getPrimaryId(), 1);
    EXPECT_EQ(displays.getNumDisplays(), 0u);
}

TEST(DisplaySettings, UnterminatedNameIsWrittenWithoutOverrun)
{
    // The root starts out empty, so save() also has to create the elements around the display.
    SettingsFile file(settingsXml(""));
    auto& displays = file.section<DisplaySettings>(SettingsBase::TYPE_DISPLAY);
    DisplaySettings::DisplayData data;
    data.id = 1;
    // Fills the array to its last byte and leaves no terminator, so a writer looking for one would
    // read past the end.
    std::memset(data.name, 'x', sizeof data.name);
    ASSERT_TRUE(displays.addDisplay(data));
    ASSERT_TRUE(displays.save());
    file.reload();
    auto& reread = file.section<DisplaySettings>(SettingsBase::TYPE_DISPLAY);
    ASSERT_TRUE(reread.getDisplayById(1, data));
    EXPECT_EQ(std::string(data.name), std::string(127, 'x'));
}

} // namespace
} // namespace holvek::internal
