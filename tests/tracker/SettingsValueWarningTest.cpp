/*
 * Feeds settings files with unusable values to the settings reader and checks both the logged
 * warning and the value that comes out. The table-driven test and the value test write a whole
 * file through writeWhole and read it with Settings directly. The last test builds its file from
 * the fixture's XML helpers and goes through TrackerSystem, because a target id can be judged only
 * once the plug-in is running. The expected texts are compared in full, so rewording a message
 * means changing it here too.
 */
#include "TrackerFixture.h"

#include "holvek/internal/DisplaySettings.h"
#include "holvek/internal/Settings.h"
#include "holvek/internal/TrackerSettings.h"
#include "holvek/test/CaseName.h"
#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerSystem.h"

#include <string>

// Settings values that cannot be used: one warning each in the real log, naming the file, the row,
// the element, the attribute and the value; the value is read as always.

namespace holvek::tracker::test
{
namespace
{

using internal::SettingsBase;

// The section must be the one that holds the row's bad value: TYPE_TRACKER for XML under Tracker,
// TYPE_DISPLAY for XML under Displays.
struct ValueCase
{
    const char* name;
    const char* xml; // inside <Settings>
    SettingsBase::Type section;
    // Ends with its own newline, since the test adds none before it compares with the whole log.
    const char* warning; // the entry after ", element "
};

// Each row spoils a single attribute, so exactly one entry is expected. The same mistake can end
// differently: an unknown type costs a device's target its role, but makes a default be ignored.
// "Head" fails as a type although "HEAD" is one, because case counts.
const ValueCase VALUE_CASES[] = {
    {"target_type_misspelled",
     "<Hardware><Tracker><Devices><Device name=\"D\">\n<Target name=\"Head\" id=\"0\" type=\"HED\"/>"
     "</Device></Devices></Tracker></Hardware>",
     SettingsBase::TYPE_TRACKER,
     "Settings/Hardware/Tracker/Devices/Device[@name=\"D\"]/Target[@name=\"Head\"]: attribute type=\"HED\" is not a "
     "target type (\"HEAD\", \"PRIMARY\" or \"SECONDARY\", in capitals), so "
     "the target has no role.\n"},
    {"default_type_misspelled",
     "<Hardware><Tracker><Default>\n<Target type=\"Head\" name=\"Head\" "
     "device_name=\"D\"/></Default></Tracker></Hardware>",
     SettingsBase::TYPE_TRACKER,
     "Settings/Hardware/Tracker/Default/Target[@name=\"Head\"]: attribute type=\"Head\" is not a target type "
     "(\"HEAD\", \"PRIMARY\" or \"SECONDARY\", in capitals), so "
     "this default is ignored.\n"},
    {"decimal_comma",
     "<Hardware><Tracker><Devices><Device name=\"D\"><Target name=\"Head\" id=\"0\" type=\"HEAD\">\n"
     "<Position x=\"0\" y=\"0,096\" z=\"0\"/></Target></Device></Devices></Tracker></Hardware>",
     SettingsBase::TYPE_TRACKER,
     "Settings/Hardware/Tracker/Devices/Device[@name=\"D\"]/Target[@name=\"Head\"]/Position: attribute y=\"0,096\" has "
     "more than a number in it (a decimal point, never a comma); only the number "
     "before the rest is read.\n"},
    {"not_a_number",
     "<Hardware><Displays primary_id=\"1\"><Display id=\"1\" name=\"d\">\n<Offset x=\"0\" y=\"-0.345\" z=\"abc\"/>"
     "</Display></Displays></Hardware>",
     SettingsBase::TYPE_DISPLAY,
     "Settings/Hardware/Displays/Display[@name=\"d\"]/Offset: attribute z=\"abc\" is not a number, so it is not "
     "used.\n"},
    {"id_with_text",
     "<Hardware><Tracker><Devices><Device name=\"D\">\n<Target name=\"Head\" id=\"7a\" type=\"HEAD\"/>"
     "</Device></Devices></Tracker></Hardware>",
     SettingsBase::TYPE_TRACKER,
     "Settings/Hardware/Tracker/Devices/Device[@name=\"D\"]/Target[@name=\"Head\"]: attribute id=\"7a\" has more than "
     "a whole number in it; only the number before the rest is read.\n"},
    {"angle_beyond_a_full_turn",
     "<Hardware><Displays primary_id=\"1\"><Display id=\"1\" name=\"d\">\n<Angle x=\"-600\" y=\"0\"/>"
     "</Display></Displays></Hardware>",
     SettingsBase::TYPE_DISPLAY,
     "Settings/Hardware/Displays/Display[@name=\"d\"]/Angle: attribute x=\"-600\" is beyond a full turn (-360 to 360 "
     "degrees); it is used as it is.\n"},
};

// Serves TEST_P and TEST_F alike; a TEST_F has no parameter, so GetParam must not be called there
// or in code they share.
class SettingsValueWarning : public TrackerFixture, public testing::WithParamInterface<ValueCase>
{
protected:
    // Replaces the file from writeSettings with one whose Settings element holds just the inner
    // text, so the caller supplies Hardware and everything below it. It returns void because
    // ASSERT_TRUE needs that.
    void writeWhole(const std::string& inner)
    {
        writeSettings("");
        ASSERT_TRUE(holvek::test::writeFile(settingsPath(), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                                                            "<Settings version=\"1\">" +
                                                                inner + "</Settings>\n"));
    }
};

TEST_P(SettingsValueWarning, IsLoggedOnceWithFileRowElementAttributeAndValue)
{
    const ValueCase& c = GetParam();
    writeWhole(c.xml);
    // Read twice, as the kit's objects each read the file: the warning stays one.
    for (int read = 0; read < 2; ++read)
    {
        // A fresh object in each pass: the warning can stay single only if what was already
        // reported outlives a Settings object.
        internal::Settings settings(true);
        ASSERT_NE(settings.getSettings(c.section), nullptr);
    }
    const std::string entry = log();
    // Comparing the entire log also proves that no second entry, of whatever level, was written.
    EXPECT_EQ(entry, "[WARN] Settings file \"" + settingsPath() + "\", element " + c.warning);
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsValueWarning, testing::ValuesIn(VALUE_CASES), holvek::test::CaseName());

TEST_F(SettingsValueWarning, ValuesAreStillReadAsBefore)
{
    writeWhole("<Hardware><Tracker><Devices><Device name=\"D\"><Target name=\"Head\" id=\"7a\" type=\"HED\">"
               "<Position x=\"0.5\" y=\"0,096\" z=\"abc\"/></Target></Device></Devices></Tracker></Hardware>"
               "<Hardware><Displays/></Hardware>");
    internal::Settings settings(true);
    // The cast is unchecked and relies on the type asked for; a null result stays null, so the
    // next line still catches it.
    auto* tracker = static_cast<internal::TrackerSettings*>(settings.getSettings(SettingsBase::TYPE_TRACKER));
    ASSERT_NE(tracker, nullptr);
    internal::TrackerSettings::TrackerDeviceInfo device;
    ASSERT_TRUE(tracker->getDeviceByIndex(0, device));
    const internal::TrackerSettings::TrackerTargetInfo& target = device.getTrackerTargetInfo(0);
    float position[3];
    target.getPosition(position);
    EXPECT_EQ(position[0], 0.5f);
    EXPECT_EQ(position[1], 0.0f); // the "0" before the comma
    EXPECT_EQ(position[2], 0.0f); // not a number: the default
    // The digits of "7a" before the letter.
    EXPECT_EQ(target.getId(), 7);
    EXPECT_EQ(target.getType(), internal::TrackerSettings::TARGET_TYPE_INVALID);
}

// Target 0 is served and target 77 is not, so just "Hand" may be named.
TEST_F(SettingsValueWarning, ATargetIdThePluginDoesNotProvideIsToldOnceWhenTheDeviceStarts)
{
    writeSettings(defaultsXml("Head@Simulated") + "<Devices>" +
                  deviceXml("Simulated", "HVTP_Simulated", targetXml("Head", 0, "HEAD") + targetXml("Hand", 77, "")) +
                  "</Devices>");
    TrackerSystem* system = new TrackerSystem();
    // Creating the system reports nothing yet; the complaint comes with the device's start.
    EXPECT_EQ(problems(), "");
    system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD);
    system->getTrackerDevice("Simulated")->setEnabled(true);
    // Switching off and on again starts the device anew, which must not repeat the warning.
    system->getTrackerDevice("Simulated")->setEnabled(false);
    system->getTrackerDevice("Simulated")->setEnabled(true);
    EXPECT_EQ(problems(), "[WARN] Tracker device \"Simulated\" of settings file \"" + settingsPath() +
                              "\": its plug-in \"HVTP_Simulated\" provides no target with id 77 (target \"Hand\"), so "
                              "that target gets no pose.\n");
    // Drops the test's own reference; the checks above are EXPECTs, so a failing one still gets
    // here.
    system->removeReference();
}

} // namespace
} // namespace holvek::tracker::test
