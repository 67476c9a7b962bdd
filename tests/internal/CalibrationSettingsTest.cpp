/*
 * Checks how the calibration and control panel sections treat values that come from setters and
 * values that come from a settings file. Most tests build a small XML document, take a section
 * from it already loaded, then compare getters and the dirty flag after setters, load or save. The
 * sensor record test and the first part of the algorithm test use a section constructed on a null
 * pointer instead. Setters filter what they accept, while loading takes calibration values as
 * written, so the two paths are tested apart.
 */
#include "SettingsFiles.h"

#include "holvek/internal/CalibrationSettings.h"
#include "holvek/internal/ControlPanelSettings.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace holvek::internal
{
namespace
{

using test::SettingsFile;
using test::settingsXml;
using SensorData = CalibrationSettings::SensorData;

// One sensor record and whether the setters must accept it. The values in data are exposure,
// illumination and threshold, in that order.
struct SensorCase
{
    const char* name;
    SensorData data;
    bool valid;
};

class SensorValidity : public testing::TestWithParam<SensorCase>
{
};

// Runs each record through both the stylus and the glasses accessors, which must apply the same
// limits. A refused record must leave all three old values in place, not just the one out of
// range.
TEST_P(SensorValidity, StoresOnlyValidRecordsAndNeverMarksDirty)
{
    for (bool stylus : {true, false})
    {
        // A new section for each round keeps the stylus result from affecting the glasses check.
        CalibrationSettings calibration(nullptr);
        SensorData before;
        stylus ? calibration.getStylusSensorData(before) : calibration.getGlassesSensorData(before);
        const SensorData& data = GetParam().data;
        bool stored = stylus ? calibration.setStylusSensorData(data) : calibration.setGlassesSensorData(data);
        EXPECT_EQ(stored, GetParam().valid);
        SensorData after;
        stylus ? calibration.getStylusSensorData(after) : calibration.getGlassesSensorData(after);
        // For ExposureAbove the setter returns false on 481, and the values read back must equal
        // those read before the call.
        const SensorData& expected = GetParam().valid ? data : before;
        EXPECT_EQ(after.exposure, expected.exposure);
        EXPECT_EQ(after.illumination, expected.illumination);
        EXPECT_EQ(after.threshold, expected.threshold);
        EXPECT_FALSE(calibration.isDirty());
    }
}

// Together the rows fix the accepted ranges, ends included: exposure 1 to 480, illumination 0 to
// 15, threshold 3 to 250. Each refused row puts a single field one step outside its range, so a
// failure points at that field's limit.
const SensorCase SENSOR_CASES[] = {
    {"UpperBounds", {480, 15, 250}, true},         {"LowerBounds", {1, 0, 3}, true},
    {"ExposureZero", {0, 0, 200}, false},          {"ExposureAbove", {481, 0, 200}, false},
    {"IlluminationNegative", {7, -1, 200}, false}, {"IlluminationAbove", {7, 16, 200}, false},
    {"ThresholdBelow", {7, 0, 2}, false},          {"ThresholdAbove", {7, 0, 251}, false},
};

INSTANTIATE_TEST_SUITE_P(CalibrationSettings, SensorValidity, testing::ValuesIn(SENSOR_CASES),
                         holvek::test::CaseName());

TEST(CalibrationSettings, AlgorithmNamesAreUpperCasedAndOthersIgnored)
{
    CalibrationSettings kalman(nullptr);
    kalman.setStylusAlgorithm("kalman");
    EXPECT_STREQ(kalman.getStylusAlgorithm(), "KALMAN");
    EXPECT_TRUE(kalman.isDirty()) << "KALMAN marks dirty even when already stored";

    // This part needs a section with a file behind it, because a successful save is what resets
    // the dirty flag between the checks.
    SettingsFile file(settingsXml(""));
    auto& section = file.section<CalibrationSettings>(SettingsBase::TYPE_CALIBRATION);
    section.setStylusAlgorithm("heuristic");
    EXPECT_STREQ(section.getStylusAlgorithm(), "HEURISTIC");
    EXPECT_TRUE(section.isDirty());
    ASSERT_TRUE(section.save());
    section.setStylusAlgorithm("HEURISTIC");
    EXPECT_FALSE(section.isDirty()) << "HEURISTIC marks dirty only on a change";
    // An unknown name and a null pointer are both ignored: the stored name stays and the section
    // stays unmodified.
    section.setStylusAlgorithm("particle");
    section.setStylusAlgorithm(nullptr);
    EXPECT_STREQ(section.getStylusAlgorithm(), "HEURISTIC");
    EXPECT_FALSE(section.isDirty());
}

// The file holds values the setters would refuse: exposure 999 is above 480, threshold 1 below 3,
// illumination -4 below 0, and the unknown algorithm name keeps its lower case. Attributes left
// out get defaults, which differ by sensor and field: the stylus illumination reads 0 and the
// glasses exposure 25. Loading must not mark the section dirty.
TEST(CalibrationSettings, LoadTakesFileValuesUnchecked)
{
    SettingsFile file(settingsXml("<Hardware><Calibration client_pinging=\"TRUE\">"
                                  "<Rate milli_seconds=\"16\"/>"
                                  "<Stylus algorithm=\"particle\" exposure=\"999\" threshold=\"1\"/>"
                                  "<Glasses illumination=\"-4\"/>"
                                  "</Calibration></Hardware>"));
    auto& calibration = file.section<CalibrationSettings>(SettingsBase::TYPE_CALIBRATION);
    EXPECT_FALSE(calibration.isAuto());
    EXPECT_TRUE(calibration.isClientPinging());
    EXPECT_EQ(calibration.getRate(), 16);
    EXPECT_STREQ(calibration.getStylusAlgorithm(), "particle");
    SensorData stylus;
    calibration.getStylusSensorData(stylus);
    EXPECT_EQ(stylus.exposure, 999);
    EXPECT_EQ(stylus.illumination, 0);
    EXPECT_EQ(stylus.threshold, 1);
    SensorData glasses;
    calibration.getGlassesSensorData(glasses);
    EXPECT_EQ(glasses.exposure, 25);
    EXPECT_EQ(glasses.illumination, -4);
    EXPECT_FALSE(calibration.isDirty());
}

TEST(CalibrationSettings, MissingElementChangesNothing)
{
    SettingsFile file(settingsXml("<Hardware/>"));
    auto& calibration = file.section<CalibrationSettings>(SettingsBase::TYPE_CALIBRATION);
    // An unsaved change made first shows that a failed load neither resets the rate nor clears the
    // dirty flag.
    calibration.setRate(5);
    EXPECT_FALSE(calibration.load());
    EXPECT_EQ(calibration.getRate(), 5);
    EXPECT_TRUE(calibration.isDirty());
    EXPECT_FALSE(calibration.loadFromDefault());
}

TEST(ControlPanelSettings, ModeIsExactAndInvalidIsSavedAsCenter)
{
    // The capital C matters: mode names are compared case-sensitively, so this one loads as
    // invalid. The missing y reads as 0.
    SettingsFile file(settingsXml("<Software><ControlPanel><Location mode=\"Center\" x=\"5\"/></ControlPanel>"
                                  "</Software>"));
    auto& panel = file.section<ControlPanelSettings>(SettingsBase::TYPE_CONTROL_PANEL);
    EXPECT_EQ(panel.getLocationMode(), ControlPanelSettings::LOCATION_MODE_INVALID);
    EXPECT_EQ(panel.getLocation(), ControlPanelSettings::IntegerPoint(5, 0));
    ASSERT_TRUE(panel.save());
    // The saved text is matched literally, so attribute order and spacing count too. The invalid
    // mode is written as center and the absent y as an explicit 0.
    EXPECT_NE(file.text().find("<Location mode=\"center\" x=\"5\" y=\"0\" />"), std::string::npos) << file.text();

    // A Location without a mode is invalid as well, unlike a missing ControlPanel element, which
    // leaves the mode at center.
    SettingsFile noMode(settingsXml("<Software><ControlPanel><Location/></ControlPanel></Software>"));
    auto& other = noMode.section<ControlPanelSettings>(SettingsBase::TYPE_CONTROL_PANEL);
    EXPECT_EQ(other.getLocationMode(), ControlPanelSettings::LOCATION_MODE_INVALID);
    SettingsFile point(settingsXml("<Software><ControlPanel><Location mode=\"point\"/></ControlPanel></Software>"));
    EXPECT_EQ(point.section<ControlPanelSettings>(SettingsBase::TYPE_CONTROL_PANEL).getLocationMode(),
              ControlPanelSettings::LOCATION_MODE_POINT);
}

TEST(ControlPanelSettings, MissingElementKeepsValuesAndSettersMarkOnlyChanges)
{
    SettingsFile file(settingsXml("<Software/>"));
    auto& panel = file.section<ControlPanelSettings>(SettingsBase::TYPE_CONTROL_PANEL);
    EXPECT_FALSE(panel.load());
    EXPECT_EQ(panel.getSize(), ControlPanelSettings::IntegerPoint());
    EXPECT_EQ(panel.getLocationMode(), ControlPanelSettings::LOCATION_MODE_CENTER);
    // These three setters repeat values the panel already holds, so it must stay unmodified.
    panel.setSize(ControlPanelSettings::IntegerPoint(0, 0));
    panel.setLocation(ControlPanelSettings::IntegerPoint());
    panel.setLocationMode(ControlPanelSettings::LOCATION_MODE_CENTER);
    EXPECT_FALSE(panel.isDirty());
    // A change in one coordinate is enough to mark the section.
    panel.setSize(ControlPanelSettings::IntegerPoint(0, 1));
    EXPECT_TRUE(panel.isDirty());
    EXPECT_TRUE(ControlPanelSettings::IntegerPoint(1, 2) != ControlPanelSettings::IntegerPoint(1, 3));
    EXPECT_FALSE(panel.loadFromDefault());
}

} // namespace
} // namespace holvek::internal
