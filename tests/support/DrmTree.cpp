/*
 * Builds a folder tree shaped like the one Linux exposes for DRM connectors, so that display code
 * can read made-up monitors. The constructor creates the root, and each add writes one connector's
 * folder under it.
 */
#include "holvek/test/DrmTree.h"

#include "holvek/platform/FileSystem.h"
#include "holvek/test/FileText.h"

#include <stdexcept>

namespace holvek::test
{

DrmTree::Connector DrmTree::monitor(std::string name, std::vector<std::string> modes, std::vector<unsigned char> edid)
{
    Connector connector;
    connector.name = std::move(name);
    connector.modes = std::move(modes);
    connector.edid = std::move(edid);
    return connector;
}

DrmTree::DrmTree(std::string root) : m_root(std::move(root))
{
    if (!platform::createDirectories(m_root))
        throw std::runtime_error("cannot create " + m_root);
}

void DrmTree::add(const Connector& connector)
{
    std::string folder = m_root + "/" + connector.name;
    if (!platform::createDirectories(folder))
        throw std::runtime_error("cannot create " + folder);
    // An empty status leaves the file out altogether instead of writing an empty one.
    if (!connector.status.empty())
        writeFile(folder + "/status", connector.status + "\n");
    if (!connector.enabled.empty())
        writeFile(folder + "/enabled", connector.enabled + "\n");
    std::string modes;
    for (const std::string& mode : connector.modes)
        modes += mode + "\n";
    // Written even when there are no modes, giving an empty file.
    writeFile(folder + "/modes", modes);
    // Built from a range, so zero bytes in the EDID do not cut it short.
    writeFile(folder + "/edid", std::string(connector.edid.begin(), connector.edid.end()));
}

} // namespace holvek::test
