/*
 * Turns the filter attributes that the settings give for one tracker target into a configured
 * filter on that target. applyFilterSettings chooses by the "type" attribute: a new
 * OneEuroTrackerFilter is built and handed over, the filter the target already has is tuned and
 * enabled, or the target is left alone. Both kinds of filter are tuned by applySettings, which
 * looks each attribute up in a table of names, rules and setters. A bad attribute costs one
 * warning and does not stop the others from being applied.
 */
#include "TargetFilterSettings.h"

#include "holvek/common/Log.h"
#include "holvek/shared/NoThrow.h"
#include "holvek/tracker/OneEuroTrackerFilter.h"
#include "holvek/tracker/TrackerFilter.h"

#include <cmath>
#include <cstring>
#include <locale>
#include <new>
#include <sstream>
#include <string>

namespace holvek::tracker
{

using common::Log;
using internal::TrackerSettings;

namespace
{

// Where a mistake is: the file, the device and the target.
struct Place
{
    // May be null, which warn prints as an empty name.
    const char* path;
    const char* device;
    const char* target;
};

// what continues a sentence that begins with the target and device, so it starts with a verb ("has
// ...") and carries no full stop.
void warn(const Place& place, const std::string& what)
{
    if (Log* log = Log::get())
        log->log(Log::ENTRY_WARNING, "Settings file \"%s\": the Filter of target \"%s\" on device \"%s\" %s.\n",
                 place.path ? place.path : "", place.target, place.device, what.c_str());
}

// The whole text as a number, the same in every locale.
bool parseNumber(const char* text, float& value)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> value;
    // Only white space may follow the number: "1.5 " passes, while "1.5x", "1,5" and an empty text
    // are refused. The test is eof() because skipping white space at the end of the text may
    // itself set the fail bit.
    return !in.fail() && (in >> std::ws).eof();
}

// A setting of a filter: its attribute name and what takes the number (false: refused, with why).
struct Setting
{
    const char* name;
    const char* rule; // what the value must be, for the message
    bool (*apply)(TrackerFilter& filter, float value);
};

bool finiteAtLeastZero(float value)
{
    return std::isfinite(value) && value >= 0.0f;
}

// The setter runs only once the value has passed the check; the comma operator then makes the
// result true.
const Setting AVERAGING_SETTINGS[] = {
    {"threshold", "a finite speed of at least 0",
     [](TrackerFilter& f, float v) { return finiteAtLeastZero(v) && (f.setThreshold(v), true); }},
    {"level", "a finite number of seconds of at least 0",
     [](TrackerFilter& f, float v) { return finiteAtLeastZero(v) && (f.setLevel(v), true); }},
    {"start_rate", "a finite rate of at least 0",
     [](TrackerFilter& f, float v) { return finiteAtLeastZero(v) && (f.setStartRate(v), true); }},
    {"stop_rate", "a finite rate of at least 0",
     [](TrackerFilter& f, float v) { return finiteAtLeastZero(v) && (f.setStopRate(v), true); }},
};

// The casts are unchecked, so this table may only be applied to a OneEuroTrackerFilter. The range
// checks are the setters' own: a beta of 0 is accepted, a min_cutoff of 0 refused.
const Setting ONE_EURO_SETTINGS[] = {
    {"min_cutoff", "a finite frequency above 0",
     [](TrackerFilter& f, float v) { return static_cast<OneEuroTrackerFilter&>(f).setMinCutoff(v); }},
    {"beta", "finite and at least 0",
     [](TrackerFilter& f, float v) { return static_cast<OneEuroTrackerFilter&>(f).setBeta(v); }},
    {"derivative_cutoff", "a finite frequency above 0",
     [](TrackerFilter& f, float v) { return static_cast<OneEuroTrackerFilter&>(f).setDerivativeCutoff(v); }},
};

// extra names one more attribute that the caller reads itself, or is null; it is skipped here but
// listed among the known names.
template <std::size_t N>
void applySettings(TrackerFilter& filter, const char* type, const Setting (&settings)[N], const char* extra,
                   const TrackerSettings::TrackerTargetInfo& info, const Place& place)
{
    for (unsigned int index = 0; index < info.getNumFilterAttributes(); ++index)
    {
        const char* name = info.getFilterAttributeName(index);
        const char* text = info.getFilterAttributeValue(index);
        if (std::strcmp(name, "type") == 0 || (extra && std::strcmp(name, extra) == 0))
            continue;
        const Setting* setting = nullptr;
        for (const Setting& candidate : settings)
            if (std::strcmp(candidate.name, name) == 0)
                setting = &candidate;
        if (!setting)
        {
            std::string known;
            for (const Setting& candidate : settings)
                known += std::string(known.empty() ? "\"" : ", \"") + candidate.name + "\"";
            if (extra)
                known += std::string(", \"") + extra + "\"";
            warn(place, std::string("has \"") + name + "\", which the " + type + " filter does not read (it reads " +
                            known + "): ignored");
            continue;
        }
        // A text that does not parse never reaches the setter. With beta="-1" the text parses,
        // setBeta refuses it and the filter keeps its beta.
        float value = 0.0f;
        if (!parseNumber(text, value) || !setting->apply(filter, value))
            warn(place, std::string("has ") + name + "=\"" + text + "\", which is not " + setting->rule +
                            ": the default stays");
    }
}

void applyOneEuro(TrackerTarget& target, const TrackerSettings::TrackerTargetInfo& info, const Place& place)
{
    // The constructor already enables the filter and takes the speed from the filtered value, so
    // neither needs setting here.
    OneEuroTrackerFilter* filter = new (std::nothrow) OneEuroTrackerFilter();
    if (!filter)
        return;
    applySettings(*filter, "OneEuro", ONE_EURO_SETTINGS, "speed", info, place);
    if (const char* speed = info.getFilterAttribute("speed"))
    {
        if (std::strcmp(speed, "filtered") == 0)
            filter->setSpeedSource(OneEuroTrackerFilter::SPEED_FROM_FILTERED_VALUE);
        else if (std::strcmp(speed, "raw_sample") == 0)
            filter->setSpeedSource(OneEuroTrackerFilter::SPEED_FROM_RAW_SAMPLE);
        else
            warn(place, std::string("has speed=\"") + speed +
                            "\", which is neither \"filtered\" nor \"raw_sample\": the speed is taken from the "
                            "filtered value");
    }
    target.setTrackerFilter(filter);
    // Gives up this function's own reference, after the hand-over: dropped earlier, the filter
    // could be gone before the target has it.
    filter->removeReference();
}

} // namespace

void applyFilterSettings(TrackerTarget& target, const TrackerSettings::TrackerTargetInfo& info, const char* deviceName,
                         const char* settingsPath)
{
    if (info.getNumFilterAttributes() == 0)
        return;
    const Place place{settingsPath, deviceName ? deviceName : "", target.getName()};
    // Out of memory for a message or a filter: the target keeps what it has.
    shared::noThrow(
        [&]
        {
            const char* type = info.getFilterAttribute("type");
            // Other attributes beside "None" are not looked at, so they raise no warning.
            if (type && std::strcmp(type, "None") == 0)
                return;
            if (type && std::strcmp(type, "OneEuro") == 0)
                return applyOneEuro(target, info, place);
            TrackerFilter* own = target.getTrackerFilter();
            if (type && std::strcmp(type, "Averaging") == 0)
            {
                // Averaging creates no filter; a target without one stays as it is.
                if (!own)
                    return;
                applySettings(*own, "Averaging", AVERAGING_SETTINGS, nullptr, info, place);
                own->setEnabled(true);
                return;
            }
            // Also reached when attributes are given without a type, which is reported as type="".
            // The comparison is case-sensitive, so "oneeuro" ends here too.
            warn(place, std::string("has type=\"") + (type ? type : "") +
                            "\", which is none of \"None\", \"Averaging\", \"OneEuro\": the target's filter stays off");
        });
}

} // namespace holvek::tracker
