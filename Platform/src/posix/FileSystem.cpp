#include "holvek/platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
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
    // The bound is inclusive so that the pass after a trailing slash still runs; it yields an
    // empty part, which is dropped.
    while (start <= path.size())
    {
        std::string::size_type end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..")
        {
            // A ".." removes the part before it, unless that is itself a kept "..". With nothing
            // to remove, a relative path keeps it and an absolute one drops it: "a/b/../c" gives
            // "a/c", "../../x" stays, "/../x" gives "/x".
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
        // Searching from position + 1 steps over a leading slash. For "/a/b" the prefixes are "/a"
        // and then, with npos, the whole path.
        position = path.find('/', position + 1);
        prefix = path.substr(0, position);
        if (prefix.empty() || prefix == "/")
            continue;
        // EEXIST also comes back when a plain file has the name, so the stat after the loop has
        // the final say on whether a folder is there.
        if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info
    {
    };
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// rename cannot cross file systems, so source and target must lie on the same one.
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

namespace
{

// Closes the descriptor on every way out of the reader. A copy would close it a second time, so
// keep it to one object.
struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            close(fd);
    }
};

} // namespace

ReadResult readRegularFile(const std::string& path, std::size_t maxBytes, std::string& text)
{
    text.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    Descriptor file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0)
    {
        if (errno == ENOENT || errno == ENOTDIR)
            return READ_NOT_FOUND;
        struct stat info
        {
        };
        return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) ? READ_NOT_REGULAR : READ_FAILED;
    }
    struct stat info
    {
    };
    if (fstat(file.fd, &info) != 0)
        return READ_FAILED;
    if (!S_ISREG(info.st_mode))
        return READ_NOT_REGULAR;
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return READ_TOO_LARGE;
    // The size may change while we read (another process writing): read to the end, but never
    // more than maxBytes.
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;)
    {
        ssize_t got = read(file.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return READ_FAILED;
        if (got == 0)
            break;
        if (content.size() + static_cast<std::size_t>(got) > maxBytes)
            return READ_TOO_LARGE;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    text.swap(content);
    return READ_OK;
}

bool flushToDisk(std::FILE* file)
{
    // fsync knows only what the kernel has received, so the stdio buffer must be emptied first.
    if (!file || std::fflush(file) != 0)
        return false;
    int fd = fileno(file);
    int result = 0;
    while ((result = fsync(fd)) != 0 && errno == EINTR)
    {
    }
    return result == 0;
}

// The names come in the order the system yields them, unsorted; the list is emptied even when the
// folder cannot be opened.
bool listFolder(const std::string& folder, std::vector<std::string>& names)
{
    names.clear();
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return false;
    while (const dirent* entry = readdir(directory))
    {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(directory);
    return true;
}

std::FILE* openSharedFileForWriting(const char* path)
{
    return path ? std::fopen(path, "w") : nullptr;
}

bool writeOpenFile(std::FILE* file, const char* data, std::size_t length)
{
    if (!file)
        return false;
    const int descriptor = fileno(file);
    while (length > 0)
    {
        const ssize_t written = write(descriptor, data, length);
        if (written < 0 && errno == EINTR)
            continue;
        // A full disk takes part of the data and then nothing (or fails outright).
        if (written <= 0)
            return false;
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

long long lengthAfterWrite(std::FILE*, long long before, std::size_t length)
{
    return before + static_cast<long long>(length);
}

bool truncateOpenFile(std::FILE* file, long long length)
{
    if (!file || length < 0)
        return false;
    // Whatever stdio still holds goes first, so that nothing lands past the new end afterwards.
    std::fflush(file);
    std::clearerr(file);
    return ftruncate(fileno(file), static_cast<off_t>(length)) == 0 && std::fseek(file, 0, SEEK_END) == 0;
}

} // namespace holvek::platform
