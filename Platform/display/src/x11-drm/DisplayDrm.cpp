#include "DisplaySnapshot.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <dirent.h>
#include <fstream>
#include <iterator>

// Displays without X: the kernel's DRM connectors, one sysfs folder each ("card0-DP-1") with the
// files "status", "enabled", "modes" and "edid".

namespace holvek::platform::posix
{

namespace
{

// Sysfs EDID files hold the base block and its extensions; anything beyond this is not an EDID.
constexpr std::size_t MAX_EDID_FILE_SIZE = 64 * 1024;

std::vector<unsigned char> readBytes(const std::string& path, std::size_t limit)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes;
    char buffer[4096];
    while (file && bytes.size() < limit)
    {
        file.read(buffer, static_cast<std::streamsize>(std::min(sizeof buffer, limit - bytes.size())));
        bytes.insert(bytes.end(), buffer, buffer + file.gcount());
    }
    return bytes;
}

std::string firstLine(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

// "card<digits>-<connector>"
bool isConnectorFolder(const std::string& name)
{
    std::size_t prefix = cardPrefixLength(name);
    return prefix > 0 && prefix < name.size();
}

// Orders names with their digit runs compared as numbers: "DP-2" before "DP-10".
bool naturalLess(const std::string& a, const std::string& b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size())
    {
        bool digitA = std::isdigit(static_cast<unsigned char>(a[i])) != 0;
        bool digitB = std::isdigit(static_cast<unsigned char>(b[j])) != 0;
        if (digitA && digitB)
        {
            std::size_t endA = i;
            std::size_t endB = j;
            while (endA < a.size() && a[endA] == '0')
                ++endA;
            while (endB < b.size() && b[endB] == '0')
                ++endB;
            std::size_t startA = endA;
            std::size_t startB = endB;
            while (endA < a.size() && std::isdigit(static_cast<unsigned char>(a[endA])))
                ++endA;
            while (endB < b.size() && std::isdigit(static_cast<unsigned char>(b[endB])))
                ++endB;
            if (endA - startA != endB - startB)
                return endA - startA < endB - startB;
            int order = a.compare(startA, endA - startA, b, startB, endB - startB);
            if (order != 0)
                return order < 0;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

std::vector<std::string> connectorFolders(const std::string& root)
{
    std::vector<std::string> names;
    DIR* folder = opendir(root.c_str());
    if (!folder)
        return names;
    while (dirent* entry = readdir(folder))
    {
        std::string name = entry->d_name;
        if (isConnectorFolder(name))
            names.push_back(name);
    }
    closedir(folder);
    std::sort(names.begin(), names.end(), naturalLess);
    return names;
}

// Mode sizes beyond this are not real modes (X and DRM limit sizes to 32767 or less).
constexpr long MAX_MODE_SIZE = 65535;

// A decimal number in [1, MAX_MODE_SIZE] at text[position], leaving position after its digits.
bool parseSize(const std::string& text, std::size_t& position, int& value)
{
    long number = 0;
    std::size_t start = position;
    while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])))
    {
        number = number * 10 + (text[position] - '0');
        if (number > MAX_MODE_SIZE)
            return false;
        ++position;
    }
    if (position == start || number == 0)
        return false;
    value = static_cast<int>(number);
    return true;
}

// The first mode listed ("1920x1080"; interlaced modes end in "i"): the kernel lists the
// preferred mode first.
bool firstMode(const std::string& path, int& width, int& height)
{
    std::string line = firstLine(path);
    std::size_t position = 0;
    int w = 0;
    int h = 0;
    if (!parseSize(line, position, w) || position >= line.size() || line[position] != 'x')
        return false;
    ++position;
    if (!parseSize(line, position, h))
        return false;
    width = w;
    height = h;
    return true;
}

} // namespace

std::vector<OutputSource> readDrmConnectors(const std::string& root)
{
    std::vector<OutputSource> outputs;
    int nextX = 0;
    for (const std::string& name : connectorFolders(root))
    {
        std::string path = root + "/" + name;
        OutputSource output;
        output.connector = name;
        output.description = "DRM " + name.substr(0, name.find('-'));
        output.adapterId = "DRM\\" + name;
        output.adapterKey = path;
        output.monitorKey = path + "/edid";
        output.connected = firstLine(path + "/status") == "connected";
        if (output.connected)
        {
            output.edid = readBytes(path + "/edid", MAX_EDID_FILE_SIZE);
            int width = 0;
            int height = 0;
            // Past INT_MAX no further rectangle fits on the desktop.
            if (firstMode(path + "/modes", width, height) && nextX <= INT_MAX - width)
            {
                output.hasMode = true;
                output.mode = {nextX, 0, width, height, edidRefreshRate(output.edid, width, height)};
                nextX += width;
            }
        }
        output.driven = firstLine(path + "/enabled") == "enabled" || output.hasMode;
        outputs.push_back(std::move(output));
    }
    return outputs;
}

} // namespace holvek::platform::posix
