/*
 * Supplies the tracker tests with settings text, a filtered view of the log and matrices to
 * compare against. The XML builders nest as plain strings and escape nothing, so their arguments
 * must already be valid inside an attribute; the result goes to writeSettings, and problems()
 * later reads back what the log holds.
 */
#include "TrackerFixture.h"

#include "holvek/platform/FileSystem.h"

#include <cmath>
#include <sstream>

namespace holvek::tracker::test
{

void TrackerFixture::createFolder(const std::string& relative)
{
    platform::createDirectories(m_folder.file(relative));
}

std::string deviceXml(const std::string& name, const std::string& plugin, const std::string& targets,
                      const std::string& position)
{
    return "<Device name=\"" + name + "\"><Position " + position +
           "/><Plugin platform=\"Win32\" debug_name=\"\" release_name=\"" + plugin + "\"/>" + targets + "</Device>";
}

std::string targetXml(const std::string& name, int id, const std::string& type, const std::string& position)
{
    return "<Target name=\"" + name + "\" id=\"" + std::to_string(id) + "\" type=\"" + type + "\"><Position " +
           position + "/></Target>";
}

namespace
{

std::string defaultTarget(const std::string& type, const std::string& target)
{
    // A role left empty yields no element at all, rather than one with empty names.
    if (target.empty())
        return std::string();
    const std::string::size_type at = target.find('@');
    // "Pen@Journal" splits into name Pen and device Journal. Without an '@' both attributes get
    // the whole text, because npos + 1 wraps to 0.
    return "<Target type=\"" + type + "\" name=\"" + target.substr(0, at) + "\" device_name=\"" +
           target.substr(at + 1) + "\"/>";
}

} // namespace

std::string defaultsXml(const std::string& head, const std::string& primary, const std::string& secondary)
{
    return "<Default>" + defaultTarget("HEAD", head) + defaultTarget("PRIMARY", primary) +
           defaultTarget("SECONDARY", secondary) + "</Default>";
}

std::string TrackerFixture::problems() const
{
    const std::string all = log();
    std::string kept;
    std::string::size_type start = 0;
    while (start < all.size())
    {
        std::string::size_type end = all.find('\n', start);
        // The newline stays with its line, so kept entries join up unchanged; a last line without
        // one ends at the end of the text.
        end = end == std::string::npos ? all.size() : end + 1;
        const std::string line = all.substr(start, end - start);
        // Both marks are required, so other info entries, such as the one about a plug-in already
        // loaded, are kept.
        if (!(line.rfind("[INFO] ", 0) == 0 && line.find("\" loaded from \"") != std::string::npos))
            kept += line;
        start = end;
    }
    return kept;
}

int occurrences(const std::string& all, const std::string& text)
{
    int count = 0;
    // Resumes behind each match, so "aa" occurs once in "aaa". An empty text would never advance.
    for (std::string::size_type at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size()))
        ++count;
    return count;
}

common::Matrix4 poseOf(double x, double y, double z, double angle, double ax, double ay, double az)
{
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    // Rodrigues' formula for column vectors: 90 degrees about z gives the first row (0, -1, 0).
    const double r[3][3] = {{t * ax * ax + c, t * ax * ay - s * az, t * ax * az + s * ay},
                            {t * ax * ay + s * az, t * ay * ay + c, t * ay * az - s * ax},
                            {t * ax * az - s * ay, t * ay * az + s * ax, t * az * az + c}};
    common::Matrix4 pose;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
            pose.m[row][column] = static_cast<float>(r[row][column]);
    }
    pose.m[0][3] = static_cast<float>(x);
    pose.m[1][3] = static_cast<float>(y);
    pose.m[2][3] = static_cast<float>(z);
    pose.m[3][0] = pose.m[3][1] = pose.m[3][2] = 0.0f;
    pose.m[3][3] = 1.0f;
    return pose;
}

float maxDifference(const common::Matrix4& a, const common::Matrix4& b)
{
    float largest = 0.0f;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            const float d = std::fabs(a.m[row][column] - b.m[row][column]);
            // A NaN is taken over and then stays, since no later comparison with it is true.
            largest = d > largest || std::isnan(d) ? d : largest;
        }
    }
    return largest;
}

} // namespace holvek::tracker::test
