#include "KitLog.h"

#include "holvek/common/Log.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace holvek::info
{

KitLog::KitLog()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        return;
    // A folder of this run's own, made new (a name someone else holds is passed over), with the log
    // inside: in a temporary folder that every user writes, nobody can have put a file or a link
    // where the log goes.
    std::random_device random;
    for (int attempt = 0; attempt < 16 && m_folder.empty(); ++attempt)
    {
        const std::filesystem::path candidate = folder / ("holvek-info-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate, error))
            m_folder = candidate.string();
    }
    if (m_folder.empty())
        return;
    m_path = (std::filesystem::path(m_folder) / "kit.log").string();
    common::Log::create(m_path.c_str(), common::Log::ENTRY_WARNING, false);
}

KitLog::~KitLog()
{
    common::Log::close();
    if (!m_folder.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

std::vector<std::string> KitLog::entries() const
{
    std::vector<std::string> lines;
    std::ifstream file(m_path);
    std::string line;
    while (std::getline(file, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

} // namespace holvek::info
