#include "holvek/test/FileText.h"

#include "holvek/platform/FileSystem.h"

#include <fstream>
#include <sstream>

namespace holvek::test
{

std::string readFile(const std::string& path)
{
    // Text mode: the kit writes its text files in text mode, so on Windows "\r\n" reads back as "\n".
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string readLogEntries(const std::string& path)
{
    std::string text = readTextFile(path);
    const std::string first = "[INFO] Holvek SDK ";
    if (text.compare(0, first.size(), first) == 0)
    {
        const std::size_t end = text.find('\n');
        text.erase(0, end == std::string::npos ? end : end + 1);
    }
    return text;
}

std::string readTextFile(const std::string& path)
{
    std::string text = readFile(path);
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n')
            lines += text[i];
    }
    return lines;
}

bool writeFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file);
}

bool exists(const std::string& path)
{
    return platform::pathExists(path);
}

} // namespace holvek::test
