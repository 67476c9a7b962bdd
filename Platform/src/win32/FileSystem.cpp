/*
 * File and folder operations on Win32 and C runtime calls, with failures reported as return
 * values. Path helpers prepare names for shell functions that are strict about their form. The
 * functions taking an open FILE work partly on the descriptor beneath it, past the stream's own
 * buffer, so the order of flushing and writing matters. Reading a file and listing a folder clear
 * their output first.
 */
#include "holvek/platform/FileSystem.h"

#include "WindowsApi.h"

#include <cstdio>
#include <io.h>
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
    // Counts the named parts still standing: "a\.." goes 1, 0 and cancels out, while "..\a" goes
    // 0, 1 and does not. A ".." at the root stays at 0.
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
    // Depth 0 alone is not enough: "." and "\" also end there, and are left to PathCanonicalizeA.
    return depth == 0 && path.find("..") != std::string::npos;
}

} // namespace

bool canonicalizePath(const std::string& path, std::string& out)
{
    if (path.empty())
        return false;
    // An overlong path skips this shortcut, so that it is refused below whatever its parts are.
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
    // Called without a buffer, it returns the size needed, terminator included; the second call
    // returns the length without it.
    DWORD needed = GetFullPathNameA(backslashed.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return backslashed;
    std::vector<char> buffer(needed + 1);
    DWORD length = GetFullPathNameA(backslashed.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    // The current folder may change between the two calls, and the result may then no longer fit.
    if (length == 0 || length >= buffer.size())
        return backslashed;
    std::string full(buffer.data(), length);
    // A trailing separator (other than a drive root's) names the same folder.
    while (full.size() > 3 && full.back() == '\\')
        full.pop_back();
    return full;
}

} // namespace

// Creates missing parent folders too, and succeeds when the folder is already there.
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
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails, so source must lie on target's
    // volume. WRITE_THROUGH returns only once the move is on disk.
    return MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool removeFile(const std::string& path)
{
    return std::remove(path.c_str()) == 0;
}

// True for folders as well as files.
bool pathExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// text receives the content only on READ_OK; after any other result it is empty, never partly
// filled.
ReadResult readRegularFile(const std::string& path, std::size_t maxBytes, std::string& text)
{
    text.clear();
    // Full sharing lets the file open while another process holds it for writing, and lets others
    // rename or delete it meanwhile.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
    {
        // Taken before isDirectory, whose own system call may change it.
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return READ_NOT_FOUND;
        // A folder cannot be opened this way: say what it is.
        return isDirectory(path) ? READ_NOT_REGULAR : READ_FAILED;
    }
    ReadResult result = READ_OK;
    std::string content;
    // Pipes, consoles and devices such as NUL open like files; they are turned away before a read
    // could block on them.
    if (GetFileType(file) != FILE_TYPE_DISK)
        result = READ_NOT_REGULAR;
    else
    {
        char buffer[16384];
        for (;;)
        {
            DWORD got = 0;
            if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr))
            {
                result = READ_FAILED;
                break;
            }
            if (got == 0)
                break;
            // Checked as data arrives, so a file that grows meanwhile is caught too. Exactly
            // maxBytes is accepted: with a limit of 20000, after 16384 bytes another 3616 fit and
            // 3617 do not.
            if (content.size() + got > maxBytes)
            {
                result = READ_TOO_LARGE;
                break;
            }
            content.append(buffer, got);
        }
    }
    CloseHandle(file);
    if (result == READ_OK)
        text.swap(content);
    return result;
}

bool isRegularFile(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

// Two stages in this order: fflush hands the stream's buffer to Windows, then FlushFileBuffers
// sends it to the disk. The handle still belongs to the stream and is not closed here.
bool flushToDisk(std::FILE* file)
{
    if (!file || std::fflush(file) != 0)
        return false;
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) != FALSE;
}

bool listFolder(const std::string& folder, std::vector<std::string>& names)
{
    names.clear();
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    // No match at all counts as an empty folder; a drive's root, for one, has no "." entry.
    if (search == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    do
    {
        std::string name = entry.cFileName;
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return true;
}

std::FILE* openSharedFileForWriting(const char* path)
{
    // "w" empties an existing file, "t" writes each line feed as "\r\n", and _SH_DENYNO lets
    // others open the file meanwhile.
    return path ? _fsopen(path, "wt", _SH_DENYNO) : nullptr;
}

// Writes past the stream's buffer, so text still buffered in file would land after this data
// unless flushed first. False may follow a partial write.
bool writeOpenFile(std::FILE* file, const char* data, std::size_t length)
{
    if (!file)
        return false;
    const int descriptor = _fileno(file);
    while (length > 0)
    {
        // _write reports its count as an int, so each call gets at most 1 GiB: 3 GiB go out in
        // three calls.
        const unsigned int chunk = length > 0x40000000u ? 0x40000000u : static_cast<unsigned int>(length);
        // Counts the bytes taken from data, not the carriage returns text mode adds.
        const int written = _write(descriptor, data, chunk);
        if (written <= 0)
            return false;
        if (static_cast<std::size_t>(written) >= length)
            break;
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

// The measured size includes the carriage returns of text mode; the fallback sum does not. Writing
// "a\n" at 100 gives 103 measured, 102 by the sum.
long long lengthAfterWrite(std::FILE* file, long long before, std::size_t length)
{
    const long long bytes = file ? _filelengthi64(_fileno(file)) : -1;
    return bytes >= 0 ? bytes : before + static_cast<long long>(length);
}

bool truncateOpenFile(std::FILE* file, long long length)
{
    if (!file || length < 0)
        return false;
    // Buffered text has to go out before the cut, or it would be written after it; clearerr then
    // drops the error a failed flush leaves.
    std::fflush(file);
    std::clearerr(file);
    // Moves to the new end, since a position left beyond it would make the next write leave a gap.
    return _chsize_s(_fileno(file), length) == 0 && std::fseek(file, 0, SEEK_END) == 0;
}

} // namespace holvek::platform
