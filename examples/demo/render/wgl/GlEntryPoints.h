/*
 * Routes the demo's OpenGL calls through one process-wide set of function pointers while the
 * calling code keeps the plain GL names. One macro list drives three expansions: the extern
 * declarations here, and the definitions and the loading in GlEntryPoints.cpp. The defines at the
 * end turn each plain name into its demo::gl pointer, so glClear(mask) calls through
 * demo::gl::glClear. The order inside the header matters: GL types first, then the declarations,
 * then the defines. The pointers start out null, so no GL call may run before the load has
 * succeeded.
 */
#pragma once

// Windows: opengl32 exports only OpenGL 1.1, and the rest belongs to the current context. Each entry
// point the demo calls is a pointer here under its own name, filled by loadGlEntryPoints() once a
// context is current (wglGetProcAddress, and opengl32's exports for the 1.1 functions).
#include <GL/glcorearb.h>

#include <string>

// X is a macro taking (type, name). It is applied to one entry after another with no separator, so
// X has to bring its own semicolons. The PFN type carries the signature and calling convention,
// and the loader casts to it unchecked: a wrong type still compiles there. A new function takes
// two edits, a line here and a define of the same name below. Without the define,
// GlEntryPoints.cpp would define a global variable and leave the demo::gl pointer undefined;
// without the line, the define would name a pointer that was never declared.
#define DEMO_GL_ENTRY_POINTS(X)                                                                                        \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                                                           \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                                                               \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                                                     \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                                                                   \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                                                             \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                                                     \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                                                                     \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                                                               \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                                                                         \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                                                       \
    X(PFNGLCLEARPROC, glClear)                                                                                         \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                                                               \
    X(PFNGLCLEARDEPTHPROC, glClearDepth)                                                                               \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                                                         \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                                                         \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                                                           \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                                                         \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                                                               \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                                                         \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                                                             \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                                                           \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                                                       \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                                                               \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                                                                 \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                                                               \
    X(PFNGLDRAWBUFFERPROC, glDrawBuffer)                                                                               \
    X(PFNGLENABLEPROC, glEnable)                                                                                       \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)                                                     \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)                                                     \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                                                           \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                                                               \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                                                                     \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                                                                   \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                                                             \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                                                                     \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                                                                 \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                                                           \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                                                                   \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                                                             \
    X(PFNGLGETSTRINGPROC, glGetString)                                                                                 \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                                                               \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                                                             \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                                                             \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                                                               \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample)                                       \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                                                           \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                                                               \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                                                         \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                                                                 \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                                                                 \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                                                                   \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                                                               \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                                                             \
    X(PFNGLVIEWPORTPROC, glViewport)

namespace demo::gl
{

// extern keeps this a declaration, so several source files can include the header while
// GlEntryPoints.cpp holds the single definition. For glClear it yields "extern PFNGLCLEARPROC
// glClear;".
#define DEMO_GL_DECLARE(type, name) extern type name;
// Has to be expanded above the defines: here glClear is still a plain name and becomes a member of
// demo::gl. Once the defines exist, the same entry expands to the qualified name, which is what
// the definitions in GlEntryPoints.cpp rely on.
DEMO_GL_ENTRY_POINTS(DEMO_GL_DECLARE)
#undef DEMO_GL_DECLARE

// False, with the first missing name, when an entry point is not there.
bool loadGlEntryPoints(std::string& missing);

} // namespace demo::gl

// These defines are plain token replacement: they act on every later use of the name in the
// including file, whatever its scope, so a variable or member called the same would be rewritten
// too. A header that declares the GL functions itself therefore has to come before this one. The
// name inside its own replacement is not expanded again, so there is no recursion.
#define glAttachShader demo::gl::glAttachShader
#define glBindBuffer demo::gl::glBindBuffer
#define glBindFramebuffer demo::gl::glBindFramebuffer
#define glBindRenderbuffer demo::gl::glBindRenderbuffer
#define glBindTexture demo::gl::glBindTexture
#define glBindVertexArray demo::gl::glBindVertexArray
// GL does not scale while it resolves a multisampled source, so the samples have to be resolved at
// equal size before a scaled copy to the window.
#define glBlitFramebuffer demo::gl::glBlitFramebuffer
#define glBufferData demo::gl::glBufferData
#define glBufferSubData demo::gl::glBufferSubData
#define glCheckFramebufferStatus demo::gl::glCheckFramebufferStatus
// opengl32 exports this function as well, but the define still sends the call through the pointer,
// so it needs the load first like the others.
#define glClear demo::gl::glClear
#define glClearColor demo::gl::glClearColor
#define glClearDepth demo::gl::glClearDepth
#define glCompileShader demo::gl::glCompileShader
#define glCreateProgram demo::gl::glCreateProgram
#define glCreateShader demo::gl::glCreateShader
#define glDeleteBuffers demo::gl::glDeleteBuffers
#define glDeleteFramebuffers demo::gl::glDeleteFramebuffers
#define glDeleteProgram demo::gl::glDeleteProgram
#define glDeleteRenderbuffers demo::gl::glDeleteRenderbuffers
#define glDeleteShader demo::gl::glDeleteShader
#define glDeleteTextures demo::gl::glDeleteTextures
#define glDeleteVertexArrays demo::gl::glDeleteVertexArrays
#define glDepthFunc demo::gl::glDepthFunc
#define glDrawArrays demo::gl::glDrawArrays
#define glDrawBuffer demo::gl::glDrawBuffer
// Only whole names are replaced, so this define leaves glEnableVertexAttribArray to its own.
#define glEnable demo::gl::glEnable
#define glEnableVertexAttribArray demo::gl::glEnableVertexAttribArray
#define glFramebufferRenderbuffer demo::gl::glFramebufferRenderbuffer
#define glFramebufferTexture2D demo::gl::glFramebufferTexture2D
#define glGenBuffers demo::gl::glGenBuffers
#define glGenFramebuffers demo::gl::glGenFramebuffers
#define glGenRenderbuffers demo::gl::glGenRenderbuffers
#define glGenTextures demo::gl::glGenTextures
#define glGenVertexArrays demo::gl::glGenVertexArrays
#define glGetProgramInfoLog demo::gl::glGetProgramInfoLog
#define glGetProgramiv demo::gl::glGetProgramiv
#define glGetShaderInfoLog demo::gl::glGetShaderInfoLog
#define glGetShaderiv demo::gl::glGetShaderiv
// Null until the load, so it cannot be called beforehand to test for a current context.
#define glGetString demo::gl::glGetString
#define glGetUniformLocation demo::gl::glGetUniformLocation
#define glLinkProgram demo::gl::glLinkProgram
#define glPixelStorei demo::gl::glPixelStorei
// Delivers the bottom row first, while Image stores the top row first; a picture read straight
// into an Image needs flipRows() afterwards.
#define glReadPixels demo::gl::glReadPixels
// The list has no plain glRenderbufferStorage; single-sampled storage comes from this call with a
// sample count of 0.
#define glRenderbufferStorageMultisample demo::gl::glRenderbufferStorageMultisample
#define glShaderSource demo::gl::glShaderSource
#define glTexImage2D demo::gl::glTexImage2D
#define glTexParameteri demo::gl::glTexParameteri
#define glUniform1f demo::gl::glUniform1f
#define glUniform3f demo::gl::glUniform3f
// The kit's matrices are row-major, so passing one as it is stored takes GL_TRUE as the transpose
// argument.
#define glUniformMatrix4fv demo::gl::glUniformMatrix4fv
#define glUseProgram demo::gl::glUseProgram
#define glVertexAttribPointer demo::gl::glVertexAttribPointer
// The defines follow the list's order, one for each entry, so a gap shows when the two are read
// side by side.
#define glViewport demo::gl::glViewport
