/*
 * Turns script text into frames in time order, one line at a time. readScript strips the comment
 * and hands the rest to parseLine, which answers with a reason or an empty string. On a reason,
 * time and sample may be half filled, so they are used only without one, and a refused line leaves
 * frames untouched.
 */
#include "TrackerScript.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

namespace holvek::simulated
{

namespace
{

// How far from 1 the length of a quaternion may be (six written decimals leave about 1e-6).
const double UNIT_TOLERANCE = 1e-3;

// Parses one line without its comment; empty reason on success.
std::string parseLine(const std::string& text, const std::vector<int>& validIds, double& time, ScriptSample& sample)
{
    std::istringstream line(text);
    // Keeps '.' as the decimal point whatever the global locale is.
    line.imbue(std::locale::classic());
    // Out-of-range numbers fail to read, so every number read is finite.
    if (!(line >> time))
        return "no time stamp";
    if (!(line >> sample.targetId))
        return "no target id";
    bool known = false;
    for (int id : validIds)
        known = known || id == sample.targetId;
    if (!known)
        return "no target with id " + std::to_string(sample.targetId);
    for (float& p : sample.position)
    {
        if (!(line >> p))
            return "position needs three numbers x y z";
    }
    double lengthSquared = 0.0;
    for (float& q : sample.orientation)
    {
        if (!(line >> q))
            return "orientation needs four numbers w x y z";
        lengthSquared += static_cast<double>(q) * q;
    }
    // A length of 1.0005 passes and 1.002 does not; the values are kept as read, not normalised.
    if (std::fabs(std::sqrt(lengthSquared) - 1.0) > UNIT_TOLERANCE)
        return "orientation is not a unit quaternion";
    sample.buttons = 0;
    // Signed and wider than the target, so that -1 is seen as negative instead of wrapping to a
    // large mask.
    long long buttons = 0;
    if (line >> buttons)
    {
        if (buttons < 0 || buttons > 0xffffffffLL)
            return "button bits out of range";
        sample.buttons = static_cast<unsigned int>(buttons);
    }
    else if (!line.eof())
        return "button bits are not an integer";
    line.clear();
    std::string rest;
    // Also catches a fraction: "3.5" reads as buttons 3 and leaves ".5" here.
    if (line >> rest)
        return "unexpected text after the sample: " + rest;
    return std::string();
}

} // namespace

bool readScript(std::istream& in, const std::string& name, const std::vector<int>& validIds,
                std::vector<ScriptFrame>& frames, std::ostream& report)
{
    std::string text;
    unsigned long number = 0;
    while (std::getline(in, text))
    {
        // Counted before any skip, so reports match the line numbers of the file.
        ++number;
        const std::string::size_type comment = text.find('#');
        if (comment != std::string::npos)
            text.erase(comment);
        if (text.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        double time = 0.0;
        ScriptSample sample{};
        std::string reason = parseLine(text, validIds, time, sample);
        if (reason.empty() && !frames.empty() && time < frames.back().time)
            reason = "time goes back";
        if (!reason.empty())
        {
            report << name << ':' << number << ": " << reason << "; line skipped\n";
            continue;
        }
        // Earlier times are already refused, so a time that is not greater is equal and joins the
        // last frame: times 0, 0, 0.1 give frames of two samples and one.
        if (frames.empty() || time > frames.back().time)
            frames.push_back(ScriptFrame{time, {}});
        frames.back().samples.push_back(sample);
    }
    // Reaching the end does not set bad(), and skipped lines do not affect the result.
    return !in.bad();
}

} // namespace holvek::simulated
