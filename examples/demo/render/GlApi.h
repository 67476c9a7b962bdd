#pragma once

// The OpenGL core interface with its prototypes: the demo links the GL dispatch library (GLVND's
// libOpenGL), which exports every core function and forwards it to the current context, whether EGL
// or GLX made it.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
