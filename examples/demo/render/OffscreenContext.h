#pragma once

#include <holvek/offscreen/OffscreenGlContext.h>

namespace demo
{

// The offscreen context the pictures are drawn in; on Windows the demo's OpenGL entry points
// (GlApi.h) are loaded as soon as it is current.
class OffscreenContext : public holvek::offscreen::OffscreenGlContext
{
public:
    OffscreenContext();
};

} // namespace demo
