/*
 * Loads shared libraries through the dynamic loader, trying a bare name first by the loader's own
 * rules and then beside the executable.
 */
#include "holvek/platform/Library.h"

#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace holvek::platform
{

namespace
{

std::string executableFolder()
{
    char path[PATH_MAX] = {};
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return std::string();
    std::string folder(path, static_cast<size_t>(length));
    // Keeps the trailing slash, so a file name can be appended directly.
    return folder.substr(0, folder.rfind('/') + 1);
}

} // namespace

LibraryHandle loadLibrary(const char* name)
{
    if (!name || !*name)
        return nullptr;
    std::string fileName(name);
    std::string::size_type slash = fileName.rfind('/');
    std::string baseName = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    // Only the last path part is tested, so a dot in a folder name does not count: "v1.2/cam"
    // becomes "v1.2/cam.so", while "cam.1" stays as it is.
    if (baseName.find('.') == std::string::npos)
        fileName += ".so";
    // RTLD_NOW makes unresolved functions fail the load here instead of at their first call.
    if (void* library = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL))
        return library;
    if (slash != std::string::npos)
        return nullptr;
    std::string beside = executableFolder();
    if (beside.empty())
        return nullptr;
    return dlopen((beside + fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* findSymbol(LibraryHandle library, const char* name)
{
    if (!library || !name)
        return nullptr;
    return dlsym(library, name);
}

void freeLibrary(LibraryHandle library)
{
    if (library)
        dlclose(library);
}

} // namespace holvek::platform
