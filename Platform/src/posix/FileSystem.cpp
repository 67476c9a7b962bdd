#include "holvek/platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace holvek::platform
{

char pathSeparator()
{
    return '/';
}

bool canonicalizePath(const std::string& path, std::string& out)
{
    if (path.empty())
        return false;
    bool absolute = path[0] == '/';
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (start <= path.size())
    {
        std::string::size_type end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..")
        {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        }
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    std::string result = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i)
        result += (i ? "/" : "") + parts[i];
    if (result.empty())
        result = ".";
    out = result;
    return true;
}

bool createDirectories(const std::string& path)
{
    if (path.empty())
        return false;
    std::string prefix;
    std::string::size_type position = 0;
    while (position != std::string::npos)
    {
        position = path.find('/', position + 1);
        prefix = path.substr(0, position);
        if (prefix.empty() || prefix == "/")
            continue;
        if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info
    {
    };
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool replaceFile(const std::string& source, const std::string& target)
{
    return std::rename(source.c_str(), target.c_str()) == 0;
}

bool removeFile(const std::string& path)
{
    // unlink, not remove: a folder is not a file (DeleteFileA refuses folders too).
    return unlink(path.c_str()) == 0;
}

bool pathExists(const std::string& path)
{
    struct stat info
    {
    };
    return stat(path.c_str(), &info) == 0;
}

bool isRegularFile(const std::string& path)
{
    struct stat info
    {
    };
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::FILE* openSharedFileForWriting(const char* path)
{
    return path ? std::fopen(path, "w") : nullptr;
}

} // namespace holvek::platform
