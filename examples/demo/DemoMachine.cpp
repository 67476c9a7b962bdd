#include "DemoMachine.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace demo
{

namespace
{

void setVariable(const char* name, const std::string& value)
{
#if defined(_WIN32)
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

#if !defined(_WIN32)
// The simulated panel is a DRM connector tree, which only the Linux display list reads.

// The panel's identity: manufacturer "HVK", product 0x2401, as the accepted-display entry of the
// demo's Settings.xml names it ("HVK2401"); 1920 x 1080 at 60 Hz on 521 x 293 mm.
std::vector<unsigned char> panelEdid()
{
    std::vector<unsigned char> edid(128, 0);
    const unsigned char header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::copy(header, header + 8, edid.begin());
    const int id = (('H' - 'A' + 1) << 10) | (('V' - 'A' + 1) << 5) | ('K' - 'A' + 1);
    edid[8] = static_cast<unsigned char>(id >> 8);
    edid[9] = static_cast<unsigned char>(id & 0xFF);
    edid[10] = 0x01; // product code, little-endian
    edid[11] = 0x24;
    edid[16] = 1;  // week
    edid[17] = 36; // 2026
    edid[18] = 1;  // EDID 1.4
    edid[19] = 4;
    edid[20] = 0xA5; // digital, 8 bits per primary, DisplayPort
    edid[21] = 52;   // cm
    edid[22] = 29;
    // Preferred timing: 148.5 MHz, 1920 + 280 by 1080 + 45, 521 x 293 mm.
    unsigned char* t = edid.data() + 54;
    t[0] = 14850 & 0xFF;
    t[1] = 14850 >> 8;
    t[2] = 1920 & 0xFF;
    t[3] = 280 & 0xFF;
    t[4] = ((1920 >> 8) << 4) | (280 >> 8);
    t[5] = 1080 & 0xFF;
    t[6] = 45;
    t[7] = (1080 >> 8) << 4;
    t[12] = 521 & 0xFF;
    t[13] = 293 & 0xFF;
    t[14] = ((521 >> 8) << 4) | (293 >> 8);
    // Product name descriptor.
    unsigned char* name = edid.data() + 72;
    name[3] = 0xFC;
    const char text[] = "Holvek desk\n ";
    std::copy(text, text + 13, name + 5);
    unsigned int sum = 0;
    for (int i = 0; i < 127; ++i)
        sum += edid[static_cast<std::size_t>(i)];
    edid[127] = static_cast<unsigned char>((256 - sum % 256) % 256);
    return edid;
}

bool writeFile(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}
#endif

std::string freshFolder(std::error_code& error)
{
    const fs::path base = fs::temp_directory_path(error);
    if (error)
        return std::string();
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const fs::path candidate = base / ("holvek-demo-" + std::to_string(random() % 1000000000u));
        if (fs::create_directory(candidate, error))
            return candidate.string();
        if (error)
            return std::string();
    }
    error = std::make_error_code(std::errc::file_exists);
    return std::string();
}

} // namespace

DemoMachine::DemoMachine(const std::string& settingsFile, bool simulatedDisplay)
{
    std::error_code error;
    m_folder = freshFolder(error);
    if (m_folder.empty())
    {
        m_error = "cannot create a profile folder: " + error.message();
        return;
    }
    const fs::path profile(m_folder);
    fs::create_directories(profile / "Holvek", error);
    if (!error)
        fs::copy_file(settingsFile, profile / "Holvek" / "Settings.xml", error);
    if (error)
    {
        m_error = "cannot copy " + settingsFile + ": " + error.message();
        return;
    }
    // The settings search looks in the user profile first and in the all-users profile next; both
    // are the demo's folder, so nothing outside it is read.
    setVariable("UserProfile", m_folder);
    setVariable("AllUsersProfile", m_folder);

#if !defined(_WIN32)
    if (simulatedDisplay)
    {
        const fs::path connector = profile / "drm" / "card0-DP-1";
        fs::create_directories(connector, error);
        const std::vector<unsigned char> edid = panelEdid();
        if (error || !writeFile(connector / "status", "connected\n") ||
            !writeFile(connector / "enabled", "enabled\n") || !writeFile(connector / "modes", "1920x1080\n") ||
            !writeFile(connector / "edid", std::string(edid.begin(), edid.end())))
        {
            m_error = "cannot write the simulated display under " + connector.string();
            return;
        }
        // Without an X display the display list comes from the DRM connectors, here the panel's.
        unsetenv("DISPLAY");
        setVariable("HOLVEK_DRM_ROOT", (profile / "drm").string());
        m_simulated = true;
    }
#else
    (void)simulatedDisplay;
#endif
    m_ready = true;
}

DemoMachine::~DemoMachine()
{
    if (m_folder.empty())
        return;
    std::error_code error;
    fs::remove_all(m_folder, error);
}

std::string DemoMachine::settingsPath() const
{
    return (fs::path(m_folder) / "Holvek" / "Settings.xml").string();
}

} // namespace demo
