#include "holvek/platform/Library.h"

#include "LibraryOpen.h"

#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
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

std::string currentFolder()
{
    char path[PATH_MAX] = {};
    return getcwd(path, sizeof path) ? std::string(path) : std::string();
}

// dlerror's text, which also clears it; a plain text when the loader gave none.
std::string loaderError()
{
    const char* text = dlerror();
    return text ? std::string(text) : std::string("the loader gave no reason");
}

} // namespace

std::string libraryLoadPath(const char* name, const char* baseFolder)
{
    if (!name || !*name)
        return std::string();
    std::string path(name);
    std::string::size_type slash = path.rfind('/');
    std::string baseName = slash == std::string::npos ? path : path.substr(slash + 1);
    if (baseName.find('.') == std::string::npos)
        path += ".so";
    if (slash == std::string::npos || path[0] == '/')
        return path;
    std::string folder = baseFolder ? baseFolder : "";
    if (folder.empty())
        folder = executableFolder();
    else if (folder[0] != '/')
        folder = currentFolder() + '/' + folder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + path;
}

LibraryHandle detail::openLibraryPath(const std::string& path, std::string& error)
{
    if (void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
        return library;
    // The first attempt's text is the one to tell: the executable's folder is only a fallback.
    std::string firstError = loaderError();
    if (path.find('/') == std::string::npos)
    {
        std::string beside = executableFolder();
        if (!beside.empty())
        {
            if (void* library = dlopen((beside + path).c_str(), RTLD_NOW | RTLD_LOCAL))
                return library;
            dlerror();
        }
    }
    error = firstError;
    return nullptr;
}

std::string libraryFilePath(LibraryHandle library)
{
    struct link_map* map = nullptr;
    if (!library || dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
        return std::string();
    return map->l_name;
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
