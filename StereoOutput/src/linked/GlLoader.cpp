// Linux: the GL dispatch library (GLVND's libOpenGL) exports every core entry point and forwards
// each call to the thread's current context, whichever of EGL or GLX made it.
#define GL_GLEXT_PROTOTYPES 1
#include "GlFunctions.h"

namespace holvek::stereooutput
{

bool loadGlFunctions(GlFunctions& out, std::string& missing)
{
#define HOLVEK_STEREO_OUTPUT_GL_LINKED(type, name) out.name = &gl##name;
    HOLVEK_STEREO_OUTPUT_GL_FUNCTIONS(HOLVEK_STEREO_OUTPUT_GL_LINKED)
#undef HOLVEK_STEREO_OUTPUT_GL_LINKED
    // The dispatch library answers without a context too: ask it for the version to know.
    if (!out.GetString(GL_VERSION))
    {
        missing = "a current OpenGL context";
        return false;
    }
    return true;
}

} // namespace holvek::stereooutput
