/*
 * Runs one parameterised test over a table of Filter elements. Each case splices its element into
 * a settings file, builds a TrackerSystem, and compares the type, state and values of the head's
 * filter with the row. The settings are written before the system is constructed, because the
 * device is looked up straight afterwards. The log is compared as a whole once the system is
 * released, so a missing, additional or reordered warning fails the case too.
 */
#include "TrackerFixture.h"

#include "holvek/test/CaseName.h"
#include "holvek/tracker/OneEuroTrackerFilter.h"
#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerFilter.h"
#include "holvek/tracker/TrackerSystem.h"
#include "holvek/tracker/TrackerTarget.h"

#include <string>

// The filter a Target element of the settings file names: the type chosen, its settings applied,
// and every mistake one warning that names the file, the device, the target and the value.

namespace holvek::tracker::test
{
namespace
{

// The row's oneEuro flag decides how values is read: all four are compared for the averaging
// filter, but only the first three for the other, whose rows fill the fourth with 0.
struct FilterSettingsCase
{
    const char* name;
    const char* filter; // the Filter element inside the head's Target, or nothing
    bool oneEuro;       // the target's filter is a OneEuroTrackerFilter
    bool enabled;
    // Averaging: threshold, level, start rate, stop rate. 1€: min cutoff, beta, derivative cutoff.
    float values[4];
    // Compared only when the filter is a OneEuroTrackerFilter; the other rows carry FILTERED as a
    // filler.
    OneEuroTrackerFilter::SpeedSource speed;
    // Several warnings are separated by '|', in the order they are logged. Each part keeps its own
    // newline, and an empty string expects an empty log.
    const char* warnings; // after the file's prefix, one line each
};

constexpr auto FILTERED = OneEuroTrackerFilter::SPEED_FROM_FILTERED_VALUE;
constexpr auto RAW = OneEuroTrackerFilter::SPEED_FROM_RAW_SAMPLE;

// Rows with absent or refused settings pin the defaults: beta="-1" must leave 40, and the
// derivative cutoff, not given there, must stay 1.
const FilterSettingsCase FILTER_SETTINGS_CASES[] = {
    {"WithoutAFilterElementTheOwnFilterStaysOff", "", false, false, {0.05f, 0.25f, 1.0f, 0.7f}, FILTERED, ""},
    {"NoneKeepsTheOwnFilterOff", "<Filter type=\"None\"/>", false, false, {0.05f, 0.25f, 1.0f, 0.7f}, FILTERED, ""},
    {"AveragingTurnsTheOwnFilterOnWithItsSettings",
     "<Filter type=\"Averaging\" threshold=\"0.1\" level=\"0.5\" start_rate=\"2\" stop_rate=\"0.3\"/>",
     false,
     true,
     {0.1f, 0.5f, 2.0f, 0.3f},
     FILTERED,
     ""},
    {"OneEuroWithItsDefaults", "<Filter type=\"OneEuro\"/>", true, true, {1.0f, 40.0f, 1.0f, 0.0f}, FILTERED, ""},
    {"OneEuroWithItsSettings",
     "<Filter type=\"OneEuro\" min_cutoff=\"2.5\" beta=\"0.4\" derivative_cutoff=\"3\" speed=\"raw_sample\"/>",
     true,
     true,
     {2.5f, 0.4f, 3.0f, 0.0f},
     RAW,
     ""},
    {"AnUnknownTypeIsNamedAndTheFilterStaysOff",
     "<Filter type=\"Kalman\" beta=\"1\"/>",
     false,
     false,
     {0.05f, 0.25f, 1.0f, 0.7f},
     FILTERED,
     "has type=\"Kalman\", which is none of \"None\", \"Averaging\", \"OneEuro\": the target's filter stays off.\n"},
    {"RefusedValuesKeepTheirDefaults",
     "<Filter type=\"OneEuro\" min_cutoff=\"fast\" beta=\"-1\" speed=\"raw\"/>",
     true,
     true,
     {1.0f, 40.0f, 1.0f, 0.0f},
     FILTERED,
     "has min_cutoff=\"fast\", which is not a finite frequency above 0: the default stays.\n"
     "|has beta=\"-1\", which is not finite and at least 0: the default stays.\n"
     "|has speed=\"raw\", which is neither \"filtered\" nor \"raw_sample\": the speed is taken from the filtered "
     "value.\n"},
    {"ASettingOfTheOtherFilterIsNamed",
     "<Filter type=\"Averaging\" beta=\"0.4\" level=\"nan\"/>",
     false,
     true,
     {0.05f, 0.25f, 1.0f, 0.7f},
     FILTERED,
     "has \"beta\", which the Averaging filter does not read (it reads \"threshold\", \"level\", \"start_rate\", "
     "\"stop_rate\"): ignored.\n"
     "|has level=\"nan\", which is not a finite number of seconds of at least 0: the default stays.\n"},
};

// The parameter comes in through WithParamInterface because TrackerFixture already brings
// testing::Test; TestWithParam would inherit it a second time.
class FilterFromSettings : public TrackerFixture, public testing::WithParamInterface<FilterSettingsCase>
{
};

TEST_P(FilterFromSettings, GivesTheTargetTheFilterItNames)
{
    const FilterSettingsCase& c = GetParam();
    writeSettings("<Devices><Device name=\"Cam\"><Plugin platform=\"Win32\" release_name=\"HVTP_Simulated\"/>"
                  "<Target name=\"Head\" id=\"0\" type=\"HEAD\">" +
                  std::string(c.filter) +
                  "</Target><Target name=\"Pen\" id=\"1\" type=\"PRIMARY\"/></Device></Devices>");
    TrackerSystem* system = new TrackerSystem();
    TrackerDevice* device = system->getTrackerDevice("Cam");
    // Fatal, unlike the value checks, since the next statement dereferences the device.
    ASSERT_NE(device, nullptr);
    TrackerFilter* filter = device->getTarget("Head")->getTrackerFilter();
    ASSERT_NE(filter, nullptr);
    auto* oneEuro = dynamic_cast<OneEuroTrackerFilter*>(filter);
    EXPECT_EQ(oneEuro != nullptr, c.oneEuro);
    EXPECT_EQ(filter->isEnabled(), c.enabled);
    // Branches on the type found, not on the expected one, so a wrong type is reported above
    // without dereferencing a null oneEuro.
    if (oneEuro)
    {
        EXPECT_EQ(oneEuro->getMinCutoff(), c.values[0]);
        EXPECT_EQ(oneEuro->getBeta(), c.values[1]);
        EXPECT_EQ(oneEuro->getDerivativeCutoff(), c.values[2]);
        EXPECT_EQ(oneEuro->getSpeedSource(), c.speed);
    }
    else
    {
        EXPECT_EQ(filter->getThreshold(), c.values[0]);
        EXPECT_EQ(filter->getLevel(), c.values[1]);
        EXPECT_EQ(filter->getStartRate(), c.values[2]);
        EXPECT_EQ(filter->getStopRate(), c.values[3]);
    }
    // The other target of the device keeps the default.
    TrackerFilter* other = device->getTarget("Pen")->getTrackerFilter();
    EXPECT_EQ(dynamic_cast<OneEuroTrackerFilter*>(other), nullptr);
    EXPECT_FALSE(other->isEnabled());
    // Comes after the last use of device, filter and other, for which the test takes no references
    // of its own.
    system->removeReference();

    std::string expected;
    const std::string prefix = "[WARN] Settings file \"" + file("user/Holvek/Settings.xml") +
                               "\": the Filter of target \"Head\" on device \"Cam\" ";
    // With "A\n|B\n" the first pass appends the prefix and "A\n" and leaves "B\n"; the second
    // finds no bar, so substr takes the rest and lines becomes empty, which ends the loop.
    for (std::string lines = c.warnings; !lines.empty();)
    {
        const std::size_t bar = lines.find('|');
        expected += prefix + lines.substr(0, bar);
        lines = bar == std::string::npos ? "" : lines.substr(bar + 1);
    }
    EXPECT_EQ(log(), expected);
}

// GoogleTest needs the generated names to be unique and made only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Settings, FilterFromSettings, testing::ValuesIn(FILTER_SETTINGS_CASES),
                         holvek::test::CaseName());

} // namespace
} // namespace holvek::tracker::test
