#include "holvek/platform/Module.h"

#include <cstring>
#include <dlfcn.h>

namespace holvek::platform
{

bool getOwnModuleFileName(char* buffer, unsigned int size)
{
    if (!buffer || size == 0)
        return false;
    Dl_info info{};
    // The address of this very function lies in the library that linked this copy of the layer.
    if (dladdr(reinterpret_cast<void*>(&getOwnModuleFileName), &info) == 0 || !info.dli_fname)
        return false;
    std::strncpy(buffer, info.dli_fname, size - 1);
    buffer[size - 1] = '\0';
    return true;
}

} // namespace holvek::platform
