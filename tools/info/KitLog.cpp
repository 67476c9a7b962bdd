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
    std::random_device random;
    m_path = (folder / ("holvek-info-" + std::to_string(random()) + ".log")).string();
    common::Log::create(m_path.c_str(), common::Log::ENTRY_WARNING, false);
}

KitLog::~KitLog()
{
    common::Log::close();
    if (!m_path.empty())
    {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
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
