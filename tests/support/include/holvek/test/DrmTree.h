#pragma once

#include <string>
#include <vector>

namespace holvek::test
{

// A tree of DRM connector folders in the layout of /sys/class/drm, for the display enumeration
// to read instead of the machine's own (point HOLVEK_DRM_ROOT at root()).
class DrmTree
{
public:
    struct Connector
    {
        std::string name = "card0-DP-1";  // folder name: card<N>-<connector>
        std::string status = "connected"; // written to "status" unless empty
        std::string enabled = "enabled";  // written to "enabled" unless empty
        std::vector<std::string> modes;   // one per line in "modes", preferred first
        std::vector<unsigned char> edid;  // the "edid" file (written even when empty)
    };

    // A connected, enabled port with a monitor: its modes (preferred first) and its EDID block.
    static Connector monitor(std::string name, std::vector<std::string> modes, std::vector<unsigned char> edid = {});

    // Creates the root folder (and its parents).
    explicit DrmTree(std::string root);

    // Writes the connector's folder and files.
    void add(const Connector& connector);

    const std::string& root() const { return m_root; }

private:
    std::string m_root;
};

} // namespace holvek::test
