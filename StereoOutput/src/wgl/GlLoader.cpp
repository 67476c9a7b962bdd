// Windows: entry points beyond OpenGL 1.1 belong to the current context and come from
// wglGetProcAddress, which hands out none of opengl32's own 1.1 exports; those come from the DLL.
#include <windows.h>

#include "GlFunctions.h"

#include <cstdint>

namespace holvek::stereooutput
{

namespace
{

PROC lookUp(HMODULE opengl, const char* name)
{
    PROC address = wglGetProcAddress(name);
    // Some drivers answer a missing function with a small number instead of null.
    const auto value = reinterpret_cast<std::uintptr_t>(address);
    if (value == 0 || value == 1 || value == 2 || value == 3 || value == static_cast<std::uintptr_t>(-1))
        address = opengl ? GetProcAddress(opengl, name) : nullptr;
    return address;
}

} // namespace

bool loadGlFunctions(GlFunctions& out, std::string& missing)
{
    if (!wglGetCurrentContext())
    {
        missing = "a current OpenGL context";
        return false;
    }
    HMODULE opengl = GetModuleHandleA("opengl32.dll");
    bool complete = true;
#define HOLVEK_STEREO_OUTPUT_GL_LOOKUP(type, name)                                                                     \
    out.name = reinterpret_cast<type>(reinterpret_cast<void (*)()>(lookUp(opengl, "gl" #name)));                       \
    if (!out.name && complete)                                                                                         \
    {                                                                                                                  \
        missing = "gl" #name;                                                                                          \
        complete = false;                                                                                              \
    }
    HOLVEK_STEREO_OUTPUT_GL_FUNCTIONS(HOLVEK_STEREO_OUTPUT_GL_LOOKUP)
#undef HOLVEK_STEREO_OUTPUT_GL_LOOKUP
    return complete;
}

} // namespace holvek::stereooutput
