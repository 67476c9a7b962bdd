/*
 * Lists the OpenGL functions the compositor uses in one macro and builds from it a struct of typed
 * pointers, with a loader to fill them. The struct expands the list into its members, so the names
 * and pointer types are written down in one place. A table has to be filled by the loader, with
 * the context current on the calling thread, before a call goes through it; until then its
 * pointers are null. Calls then read like the usual API with the table in front, gl.Viewport(...)
 * for glViewport.
 */
#pragma once

// The OpenGL entry points the compositor calls, as a table filled once per compositor: on Linux
// from the dispatch library's exports, on Windows from the current context (wglGetProcAddress, and
// opengl32's own exports for the OpenGL 1.1 functions it does not hand out).
#include <GL/glcorearb.h>

#include <string>

// The list takes another macro X and applies it to each pair of pointer type and function name, so
// whoever expands it decides what a row turns into. The type comes from glcorearb.h, and the name
// is written without its "gl" prefix because it also serves as a member name; code that looks the
// entry point up by name has to put the prefix back. A new OpenGL call in the compositor needs a
// row here first. Every row but the last ends in a backslash, as the list is a single macro
// definition.
#define HOLVEK_STEREO_OUTPUT_GL_FUNCTIONS(X)                                                                           \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                                           \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                             \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                                       \
    X(PFNGLBINDSAMPLERPROC, BindSampler)                                                                               \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                               \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                                       \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                                                       \
    X(PFNGLCOLORMASKPROC, ColorMask)                                                                                   \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                                           \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                                           \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                             \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                                                 \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                                           \
    X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                                                                         \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                                             \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                                 \
    X(PFNGLDISABLEPROC, Disable)                                                                                       \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                                 \
    X(PFNGLDRAWBUFFERPROC, DrawBuffer)                                                                                 \
    X(PFNGLENABLEPROC, Enable)                                                                                         \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                                             \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                                       \
    X(PFNGLGENSAMPLERSPROC, GenSamplers)                                                                               \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                                       \
    X(PFNGLGETBOOLEANVPROC, GetBooleanv)                                                                               \
    X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, GetFramebufferAttachmentParameteriv)                               \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                                               \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                                   \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                             \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                                     \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                               \
    X(PFNGLGETSTRINGPROC, GetString)                                                                                   \
    X(PFNGLGETTEXLEVELPARAMETERIVPROC, GetTexLevelParameteriv)                                                         \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                                 \
    X(PFNGLISENABLEDPROC, IsEnabled)                                                                                   \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                               \
    X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                                                                   \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                             \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                                   \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                                                   \
    X(PFNGLUNIFORM2IPROC, Uniform2i)                                                                                   \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                                 \
    X(PFNGLVIEWPORTPROC, Viewport)

namespace holvek::stereooutput
{

// A plain aggregate with no link to the context it was filled for. On Windows the addresses from
// wglGetProcAddress belong to the context that was current when they were fetched, so a table
// should be used with that context and not be shared between unrelated ones.
struct GlFunctions
{
// Turns one row into one member that starts as null: X(PFNGLVIEWPORTPROC, Viewport) becomes
// "PFNGLVIEWPORTPROC Viewport = nullptr;". The semicolon is part of this macro, which is why the
// rows of the list carry none.
#define HOLVEK_STEREO_OUTPUT_GL_MEMBER(type, name) type name = nullptr;
    // The members come out in the order of the list. The helper macro is undefined right after,
    // while the list itself stays defined for files that include this header.
    HOLVEK_STEREO_OUTPUT_GL_FUNCTIONS(HOLVEK_STEREO_OUTPUT_GL_MEMBER)
#undef HOLVEK_STEREO_OUTPUT_GL_MEMBER
};

// Fills the table for the calling thread's current context. False when no context is current or
// an entry point is missing; missing then names the first one ("glGenSamplers").
bool loadGlFunctions(GlFunctions& out, std::string& missing);

} // namespace holvek::stereooutput
