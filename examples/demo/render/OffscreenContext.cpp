#include "OffscreenContext.h"

#include "GlApi.h"

namespace demo
{

namespace
{

#if defined(_WIN32)
bool loadEntryPoints(std::string& error)
{
    std::string missing;
    if (gl::loadGlEntryPoints(missing))
        return true;
    error = "the OpenGL context has no " + missing;
    return false;
}
#else
// Linux: the dispatch library forwards every core function, nothing to load.
constexpr holvek::offscreen::OffscreenGlContext::Loader loadEntryPoints = nullptr;
#endif

} // namespace

OffscreenContext::OffscreenContext() : OffscreenGlContext(loadEntryPoints) {}

} // namespace demo
