#pragma once

// The OpenGL core interface. Linux: with its prototypes, from the GL dispatch library (GLVND's
// libOpenGL), which exports every core function and forwards it to the current context, whether EGL
// or GLX made it. Windows: pointers of the same names, loaded once the context is current.
#if defined(_WIN32)
#include "wgl/GlEntryPoints.h"
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
