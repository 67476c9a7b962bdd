// Writes the seed corpus of the fuzz targets into the folder named by the one argument:
// settings/ holds files the kit saved itself (every section, from an empty start and from a
// hand-written file) and the damaged files the loader once failed on; edid/ holds EDID blocks;
// opentrack/ holds datagrams as opentrack sends them and listening-address texts.
#include "holvek/internal/Settings.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <sys/stat.h>
#include <vector>

using holvek::internal::Settings;
using holvek::internal::SettingsBase;

namespace
{

bool writeFile(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

std::string readFile(const std::string& path)
{
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb"))
    {
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, got);
        std::fclose(file);
    }
    return bytes;
}

// The file the kit writes after loading text (or starting empty) and saving every section.
std::string savedByTheKit(const std::string& folder, const std::string& text)
{
    std::string path = folder + "/kit.xml";
    std::remove(path.c_str());
    if (!text.empty())
        writeFile(path, text);
    Settings settings(path.c_str());
    settings.load();
    for (int type = SettingsBase::TYPE_CALIBRATION; type <= SettingsBase::TYPE_USER; ++type)
    {
        if (SettingsBase* section = settings.getSettings(static_cast<SettingsBase::Type>(type)))
            section->save();
    }
    settings.setVersion("3");
    settings.save();
    return readFile(path);
}

const char* const HAND_WRITTEN =
    "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
    "<Settings version=\"1\" log_dir=\"logs/\" calibration_file=\"c.xml\">"
    "<Hardware><DisplayHolvekEdids><DisplayHolvekEdid string=\"ABC1234\" comment=\"first\"/></DisplayHolvekEdids>"
    "<Displays primary_id=\"2\"><Display id=\"1\" name=\"left\"><Offset x=\"1\" y=\"2\" z=\"3\"/></Display>"
    "<Display id=\"2\" name=\"centre\"><Angle x=\"-60\" y=\"0\"/><Size width=\"0.525\" height=\"0.297\"/></Display>"
    "</Displays>"
    "<Tracker><Devices><Device name=\"d\"><Plugin platform=\"Win32\" release_name=\"r\" debug_name=\"rd\"/>"
    "<Rotation m00=\"0\" m01=\"-1\" m10=\"1\" m11=\"1\"/>"
    "<Target name=\"glasses\" type=\"HEAD\" id=\"3\"><Position x=\"0.5\"/></Target>"
    "<Target name=\"pen\" type=\"primary\" id=\"1\"/></Device></Devices></Tracker>"
    "<Calibration client_pinging=\"TRUE\"/></Hardware>"
    "<Software><ControlPanel><Location mode=\"Center\" x=\"5\"/></ControlPanel></Software>"
    "<User ipd=\"0.06\"/></Settings>\n";

// Inputs the loader once failed on: a file ending on the first byte of a multi-byte character,
// a declaration that came back unescaped, deep nesting, and references spanning quotes.
std::vector<std::string> damagedFiles()
{
    std::string deep;
    for (int i = 0; i < 200; ++i)
        deep += "<a>";
    return {
        "<Settings version=\"\xC3",
        "<Settings>\xF4",
        "<?xml encoding='\"><S#' ?><Settings/>",
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?><?xml version='2'?><Settings version='\"'/>",
        "<Settings>" + deep,
        "<Settings><a x=\"&#x1\"x2;\"><b/></a><!-- <c> --><![CDATA[<d>]]></Settings>",
        "<Settings>&#x20;text<User ipd=\"&#x0A;0.06\"/></Settings>",
    };
}

// An EDID block of 128 bytes with the given descriptors (tag, text) in the slots 72, 90, 108.
std::string edidBlock(const std::vector<std::pair<unsigned char, std::string>>& descriptors)
{
    std::string block(128, '\0');
    const unsigned char header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x1E, 0x6D, 0x53,
                                    0x19, 0x01, 0x02, 0x03, 0x04, 0x10, 0x16, 0x01, 0x03, 0xA5};
    for (std::size_t i = 0; i < sizeof header; ++i)
        block[i] = static_cast<char>(header[i]);
    const std::size_t slots[] = {72, 90, 108};
    for (std::size_t i = 0; i < descriptors.size() && i < 3; ++i)
    {
        block[slots[i] + 3] = static_cast<char>(descriptors[i].first);
        std::string text = descriptors[i].second.substr(0, 13);
        for (std::size_t k = 0; k < 13; ++k)
            block[slots[i] + 5 + k] = k < text.size() ? text[k] : ' ';
    }
    return block;
}

// One pose as opentrack's UDP output sends it: six doubles, least significant byte first.
std::string datagram(std::initializer_list<double> values)
{
    std::string bytes;
    for (double value : values)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 8; ++i)
            bytes += static_cast<char>(bits >> (8 * i));
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    std::string root = argv[1];
    std::string settings = root + "/settings";
    std::string edid = root + "/edid";
    std::string opentrack = root + "/opentrack";
    std::string work = root + "/work";
    for (const std::string& folder : {root, settings, edid, opentrack, work})
        mkdir(folder.c_str(), 0777);

    int count = 0;
    auto seed = [&](const std::string& folder, const std::string& bytes)
    { return writeFile(folder + "/seed" + std::to_string(count++), bytes); };

    bool written = seed(settings, savedByTheKit(work, "")) && seed(settings, HAND_WRITTEN) &&
                   seed(settings, savedByTheKit(work, HAND_WRITTEN));
    for (const std::string& damaged : damagedFiles())
        written = seed(settings, damaged) && written;

    written = seed(edid, edidBlock({{0xFC, "L1953TR\n"}, {0xFC, " \n"}, {0xFF, "12345\n"}})) && written;
    written = seed(edid, edidBlock({{0xFE, "MRT_MVPII\n"}, {0xFE, "GVision\n"}, {0xFC, "DELL U2412M\n"}})) && written;
    written = seed(edid, edidBlock({{0xFC, "SyncMaster"}, {0x10, ""}, {0xFD, ""}})) && written;
    written = seed(edid, edidBlock({}).substr(0, 21)) && written;
    written = seed(opentrack, datagram({10.0, -5.0, 20.0, 90.0, 0.0, 0.0})) && written;
    written = seed(opentrack, datagram({500.0, -500.0, 500.0, 180.0, -180.0, 180.0})) && written;
    written = seed(opentrack, "127.0.0.1") && seed(opentrack, "4242") && written;
    if (!written)
    {
        std::fprintf(stderr, "could not write the seeds into %s\n", root.c_str());
        return 1;
    }
    return 0;
}
