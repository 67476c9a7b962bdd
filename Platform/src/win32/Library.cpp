#include "holvek/platform/Library.h"

#include "LibraryOpen.h"
#include "SystemErrorText.h"

#include <string>
#include <vector>

namespace holvek::platform
{

namespace
{

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

// "c:\x", "\\server\share\x" and "\x" (the current drive's root) name no folder relative to the
// current directory.
bool isAbsolute(const std::string& path)
{
    return (path.size() >= 3 && path[1] == ':' && isSeparator(path[2])) || (!path.empty() && isSeparator(path[0]));
}

// The module's file (the executable's for null); empty when the loader cannot tell.
std::string moduleFile(HMODULE module)
{
    std::vector<char> path(32768, '\0');
    DWORD length = GetModuleFileNameA(module, path.data(), static_cast<DWORD>(path.size()));
    return length == 0 || length >= path.size() ? std::string() : std::string(path.data(), length);
}

std::string moduleFolder(HMODULE module)
{
    const std::string file = moduleFile(module);
    return file.substr(0, file.find_last_of("\\/") + 1);
}

std::string fullPath(const std::string& path)
{
    DWORD needed = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return path;
    std::vector<char> buffer(needed + 1, '\0');
    DWORD length = GetFullPathNameA(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    return length == 0 || length >= buffer.size() ? path : std::string(buffer.data(), length);
}

// The system's text for an error code and the code itself.
std::string systemMessage(DWORD code)
{
    std::string message;
    if (!detail::systemErrorText(code, message))
        message = "unknown error";
    return message + " (error " + std::to_string(code) + ")";
}

} // namespace

std::string libraryLoadPath(const char* name, const char* baseFolder)
{
    if (!name || !*name)
        return std::string();
    // The loader wants backslashes in a path; a file name cannot hold '/', so turning it into the
    // separator changes no name.
    std::string path(name);
    for (char& c : path)
        if (c == '/')
            c = '\\';
    std::string::size_type separator = path.find_last_of("\\:");
    std::string baseName = separator == std::string::npos ? path : path.substr(separator + 1);
    if (baseName.find('.') == std::string::npos)
        path += ".dll";
    if (separator == std::string::npos || isAbsolute(path))
        return path;
    std::string folder = baseFolder ? baseFolder : "";
    folder = folder.empty() ? moduleFolder(nullptr) : fullPath(folder);
    if (!folder.empty() && !isSeparator(folder.back()))
        folder += '\\';
    return folder + path;
}

LibraryHandle detail::openLibraryPath(const std::string& path, std::string& error)
{
    // Never the current directory or PATH: a bare name is looked for beside the application first,
    // then in the system's folders; a path's own folder also serves the libraries it needs.
    DWORD flags = LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;
    if (path.find('\\') != std::string::npos)
        flags |= LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR;
    // No "cannot find the library" dialog box for a user's typing mistake.
    DWORD previousMode = 0;
    const bool quiet = SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode) != 0;
    HMODULE library = LoadLibraryExA(path.c_str(), nullptr, flags);
    DWORD code = library ? 0 : GetLastError();
    if (quiet)
        SetThreadErrorMode(previousMode, nullptr);
    if (!library)
        error = systemMessage(code);
    return library;
}

std::string libraryFilePath(LibraryHandle library)
{
    return library ? moduleFile(static_cast<HMODULE>(library)) : std::string();
}

void* findSymbol(LibraryHandle library, const char* name)
{
    if (!library || !name)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void freeLibrary(LibraryHandle library)
{
    if (library)
        FreeLibrary(static_cast<HMODULE>(library));
}

} // namespace holvek::platform
