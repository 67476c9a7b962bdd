#include "LiveWindow.h"

#include "DemoPictures.h"
#include "DemoScene.h"
#include "render/SceneRenderer.h"
#include "render/StereoPair.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using holvek::common::Matrix4;
using holvek::common::Unit;
using holvek::common::Vector3;

namespace demo
{

namespace
{

constexpr int EYE_WIDTH = 800;
const Vector3 TOWARDS_LIGHT(-0.35f, 0.55f, 0.75f);

GLXFBConfig chooseConfig(Display* x, bool stereo)
{
    const int attributes[] = {GLX_X_RENDERABLE,
                              True,
                              GLX_DRAWABLE_TYPE,
                              GLX_WINDOW_BIT,
                              GLX_RENDER_TYPE,
                              GLX_RGBA_BIT,
                              GLX_DOUBLEBUFFER,
                              True,
                              GLX_RED_SIZE,
                              8,
                              GLX_GREEN_SIZE,
                              8,
                              GLX_BLUE_SIZE,
                              8,
                              GLX_STEREO,
                              stereo ? True : False,
                              None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(x, DefaultScreen(x), attributes, &count);
    GLXFBConfig config = configs && count > 0 ? configs[0] : nullptr;
    if (configs)
        XFree(configs);
    return config;
}

GLXContext createContext(Display* x, GLXFBConfig config)
{
    auto create = reinterpret_cast<PFNGLXCREATECONTEXTATTRIBSARBPROC>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
    if (!create)
        return nullptr;
    const int attributes[] = {
        GLX_CONTEXT_MAJOR_VERSION_ARB,    3,   GLX_CONTEXT_MINOR_VERSION_ARB, 3, GLX_CONTEXT_PROFILE_MASK_ARB,
        GLX_CONTEXT_CORE_PROFILE_BIT_ARB, None};
    return create(x, config, nullptr, True, attributes);
}

} // namespace

std::string liveDisplayProblem()
{
    const char* name = std::getenv("DISPLAY");
    Display* x = XOpenDisplay(nullptr);
    if (x)
    {
        XCloseDisplay(x);
        return std::string();
    }
    if (!name || !*name)
        return "no X display to open: DISPLAY is not set";
    return std::string("the X display \"") + name + "\" cannot be opened (no X server there, or no permission)";
}

int runLiveWindow(holvek::stereo::StereoViewport& viewport, const DisplayPlacement& display, PoseSource& poses,
                  int frames)
{
    Display* x = XOpenDisplay(nullptr);
    if (!x)
    {
        std::printf("  --live: no X display to open (is DISPLAY set?)\n");
        return 1;
    }
    bool quadBuffered = true;
    GLXFBConfig config = chooseConfig(x, true);
    if (!config)
    {
        quadBuffered = false;
        config = chooseConfig(x, false);
    }
    XVisualInfo* visual = config ? glXGetVisualFromFBConfig(x, config) : nullptr;
    if (!visual)
    {
        std::printf("  --live: the X display offers no double-buffered RGB visual for OpenGL\n");
        XCloseDisplay(x);
        return 1;
    }

    int eyeWidth = 0;
    int eyeHeight = 0;
    eyePictureSize(viewport, EYE_WIDTH, eyeWidth, eyeHeight);
    const int windowWidth = quadBuffered ? eyeWidth : 2 * eyeWidth;
    XSetWindowAttributes attributes{};
    const Window root = RootWindow(x, visual->screen);
    attributes.colormap = XCreateColormap(x, root, visual->visual, AllocNone);
    attributes.event_mask = ExposureMask | KeyPressMask | StructureNotifyMask;
    const Window xWindow =
        XCreateWindow(x, root, 0, 0, static_cast<unsigned>(windowWidth), static_cast<unsigned>(eyeHeight), 0,
                      visual->depth, InputOutput, visual->visual, CWColormap | CWEventMask, &attributes);
    XStoreName(x, xWindow, quadBuffered ? "Holvek demo (quad-buffered stereo)" : "Holvek demo (left | right)");
    Atom closeRequest = XInternAtom(x, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(x, xWindow, &closeRequest, 1);
    XMapWindow(x, xWindow);
    XFree(visual);

    GLXContext context = createContext(x, config);
    int status = 0;
    if (!context || !glXMakeCurrent(x, xWindow, context))
    {
        std::printf("  --live: no OpenGL 3.3 core context on the X display\n");
        status = 1;
    }
    else
    {
        std::printf("  --live: %s, %d x %d per eye; Escape or closing the window ends it\n",
                    quadBuffered ? "quad-buffered stereo" : "left and right side by side", eyeWidth, eyeHeight);
        {
            SceneRenderer renderer;
            StereoPair pair(eyeWidth, eyeHeight, 4);
            if (!renderer.valid() || !pair.complete())
            {
                std::printf("  --live: %s\n",
                            renderer.valid() ? "the eye framebuffers are incomplete" : renderer.error().c_str());
                status = 1;
            }
            const int scene = status == 0 ? renderer.upload(buildScene(display.width, display.height)) : -1;
            const int stylus = status == 0 ? renderer.upload(Mesh()) : -1;
            bool running = status == 0;
            for (int frame = 0; running && (frames == 0 || frame < frames); ++frame)
            {
                while (XPending(x) > 0)
                {
                    XEvent event;
                    XNextEvent(x, &event);
                    if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == closeRequest)
                        running = false;
                    else if (event.type == KeyPress && XLookupKeysym(&event.xkey, 0) == XK_Escape)
                        running = false;
                }
                Matrix4 headPose;
                Matrix4 stylusPose;
                poses.next(frame, headPose, stylusPose);
                viewport.getStereoFrustum()->setHeadPose(headPose, Unit::METERS);
                renderer.replace(stylus, stylusMesh(display, stylusPose));
                pair.render(renderer, *viewport.getStereoFrustum(),
                            worldFromDisplay(*viewport.getStereoFrustum(), display), {scene, stylus}, TOWARDS_LIGHT);
                if (quadBuffered)
                {
                    pair.left().blitToWindow(GL_BACK_LEFT, 0, 0, eyeWidth, eyeHeight);
                    pair.right().blitToWindow(GL_BACK_RIGHT, 0, 0, eyeWidth, eyeHeight);
                }
                else
                {
                    pair.left().blitToWindow(GL_BACK, 0, 0, eyeWidth, eyeHeight);
                    pair.right().blitToWindow(GL_BACK, eyeWidth, 0, eyeWidth, eyeHeight);
                }
                glXSwapBuffers(x, xWindow);
            }
        }
        glXMakeCurrent(x, None, nullptr);
    }
    if (context)
        glXDestroyContext(x, context);
    XDestroyWindow(x, xWindow);
    XFreeColormap(x, attributes.colormap);
    // The connection stays open until the process ends (the demo ends right after this): closing it
    // makes Mesa's GLX unload its driver, whose remaining allocations the leak checker then reports
    // from code that is no longer mapped.
    XFlush(x);
    return status;
}

} // namespace demo
