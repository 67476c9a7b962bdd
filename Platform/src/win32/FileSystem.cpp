#include "holvek/platform/FileSystem.h"

#include "WindowsApi.h"

#include <cstdio>
#include <share.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <vector>

namespace holvek::platform
{

char pathSeparator()
{
    return '\\';
}

namespace
{

// True when the ".." parts of a path without drive or server cancel all its other parts, as in
// "a\..", "\.." or "..\..". Such a path canonicalises to the root, "\"; wine's PathCanonicalizeA
// reads past its own empty result there, so the answer is given without asking it.
bool cancelsOut(const std::string& path)
{
    if (path.size() >= 2 && (path[1] == ':' || (path[0] == '\\' && path[1] == '\\')))
        return false;
    int depth = 0;
    std::string::size_type start = 0;
    while (start <= path.size())
    {
        std::string::size_type end = path.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..")
            depth = depth > 0 ? depth - 1 : 0;
        else if (!part.empty() && part != ".")
            ++depth;
        start = end + 1;
    }
    return depth == 0 && path.find("..") != std::string::npos;
}

} // namespace

bool canonicalizePath(const std::string& path, std::string& out)
{
    if (path.empty())
        return false;
    if (path.size() < MAX_PATH && cancelsOut(path))
    {
        out = "\\";
        return true;
    }
    // PathCanonicalizeA writes at most MAX_PATH characters and refuses longer input.
    char buffer[MAX_PATH + 1] = {};
    if (path.size() >= MAX_PATH || !PathCanonicalizeA(buffer, path.c_str()))
        return false;
    out = buffer;
    return true;
}

namespace
{

bool isDirectory(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// SHCreateDirectoryExA takes only a full path with backslashes; a relative one is taken against
// the current folder, as the POSIX backend does.
std::string fullPath(const std::string& path)
{
    std::string backslashed = path;
    for (char& c : backslashed)
        if (c == '/')
            c = '\\';
    DWORD needed = GetFullPathNameA(backslashed.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return backslashed;
    std::vector<char> buffer(needed + 1);
    DWORD length = GetFullPathNameA(backslashed.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0 || length >= buffer.size())
        return backslashed;
    std::string full(buffer.data(), length);
    // A trailing separator (other than a drive root's) names the same folder.
    while (full.size() > 3 && full.back() == '\\')
        full.pop_back();
    return full;
}

} // namespace

bool createDirectories(const std::string& path)
{
    if (path.empty())
        return false;
    std::string full = fullPath(path);
    int result = SHCreateDirectoryExA(nullptr, full.c_str(), nullptr);
    if (result != ERROR_SUCCESS && result != ERROR_ALREADY_EXISTS && result != ERROR_FILE_EXISTS)
        return false;
    // "Already exists" is also the answer for a file of that name.
    return isDirectory(full);
}

bool replaceFile(const std::string& source, const std::string& target)
{
    return MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool removeFile(const std::string& path)
{
    return std::remove(path.c_str()) == 0;
}

bool pathExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool isRegularFile(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

std::FILE* openSharedFileForWriting(const char* path)
{
    return path ? _fsopen(path, "wt", _SH_DENYNO) : nullptr;
}

} // namespace holvek::platform
