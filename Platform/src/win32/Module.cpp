#include "holvek/platform/Module.h"

#include "WindowsApi.h"

#include <cstring>
#include <vector>

namespace holvek::platform
{

bool getOwnModuleFileName(char* buffer, unsigned int size)
{
    if (!buffer || size == 0)
        return false;
    // The address of this very function lies in the module that linked this copy of the layer.
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&getOwnModuleFileName), &module))
        return false;
    std::vector<char> path(size, '\0');
    DWORD length = GetModuleFileNameA(module, path.data(), size);
    if (length == 0)
        return false;
    // A name cut at the buffer's end is not terminated on every Windows version.
    path[size - 1] = '\0';
    std::memcpy(buffer, path.data(), size);
    return true;
}

} // namespace holvek::platform
