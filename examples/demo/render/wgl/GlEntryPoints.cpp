/*
 * Defines the OpenGL function pointers, null at first, and fills them by name from the current
 * context; the demo's GL calls depend on loadGlEntryPoints() having returned true.
 */
#include <windows.h>

#include "GlEntryPoints.h"

#include <holvek/offscreen/OffscreenGlContext.h>

// The definitions: each name is the header's macro for demo::gl::<name>.
#define DEMO_GL_DEFINE(type, name) type name = nullptr;
// Has to stand at global scope, because each expanded name is already qualified, as in
// demo::gl::glClear.
DEMO_GL_ENTRY_POINTS(DEMO_GL_DEFINE)
#undef DEMO_GL_DEFINE

namespace demo::gl
{

bool loadGlEntryPoints(std::string& missing)
{
    // Turns false at the first gap, so missing keeps the first absent name in list order while the
    // later pointers are still loaded. On success missing is left untouched.
    bool complete = true;
// #name takes the argument as spelled in the list, "glClear", while the bare name expands to
// demo::gl::glClear.
#define DEMO_GL_LOAD(type, name)                                                                                       \
    name = reinterpret_cast<type>(holvek::offscreen::OffscreenGlContext::function(#name));                             \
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
