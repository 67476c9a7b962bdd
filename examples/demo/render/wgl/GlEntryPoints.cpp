#include <windows.h>

#include "GlEntryPoints.h"

#include <cstdint>

// The definitions: each name is the header's macro for demo::gl::<name>.
#define DEMO_GL_DEFINE(type, name) type name = nullptr;
DEMO_GL_ENTRY_POINTS(DEMO_GL_DEFINE)
#undef DEMO_GL_DEFINE

namespace demo::gl
{

namespace
{

PROC lookUp(const char* name)
{
    PROC address = wglGetProcAddress(name);
    // Some drivers answer a missing function with a small number instead of null.
    const auto value = reinterpret_cast<std::uintptr_t>(address);
    if (value <= 3 || value == static_cast<std::uintptr_t>(-1))
        address = GetProcAddress(GetModuleHandleA("opengl32.dll"), name);
    return address;
}

} // namespace

bool loadGlEntryPoints(std::string& missing)
{
    bool complete = true;
#define DEMO_GL_LOAD(type, name)                                                                                       \
    name = reinterpret_cast<type>(reinterpret_cast<void (*)()>(lookUp(#name)));                                        \
    if (!name && complete)                                                                                             \
    {                                                                                                                  \
        missing = #name;                                                                                               \
        complete = false;                                                                                              \
    }
    DEMO_GL_ENTRY_POINTS(DEMO_GL_LOAD)
#undef DEMO_GL_LOAD
    return complete;
}

} // namespace demo::gl
