/*
 * Shows the demo scene live in an X11 window through GLX, in the stereo format the settings
 * choose. runLiveWindow settles the format first, because the framebuffer configuration, the
 * window size and the eye size follow from it, then creates the window and an OpenGL 3.3 core
 * context. Each turn of its loop handles the pending X events, takes a head and stylus pose, draws
 * both eyes into a StereoPair and lets the StereoCompositor combine them in the back buffer. Setup
 * problems and a failed composition are printed and give status 1, while a missing stereo visual
 * or display falls back to something simpler.
 */
#include "LiveWindow.h"

#include "DemoPictures.h"
#include "DemoScene.h"
#include "render/GlApi.h"
#include "render/SceneRenderer.h"
#include "render/StereoPair.h"

#include <holvek/common/DisplayInfo.h>
#include <holvek/internal/DisplaySettings.h>
#include <holvek/internal/Settings.h>
#include <holvek/stereo/StereoWindow.h>
#include <holvek/stereooutput/StereoCompositor.h>
#include <holvek/stereooutput/StereoOutputSettings.h>

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using holvek::common::DisplayInfo;
using holvek::common::Matrix4;
using holvek::common::Unit;
using holvek::common::Vector3;
using holvek::internal::DisplaySettings;
using holvek::internal::Settings;
using holvek::internal::SettingsBase;
using holvek::stereooutput::StereoCompositor;
using holvek::stereooutput::StereoFormat;
using holvek::stereooutput::StereoOutputSettings;

namespace demo
{

namespace
{

// Width in pixels of one eye's picture in a window; full screen, the size comes from the format
// and the display instead.
constexpr int EYE_WIDTH = 800;
// The same direction as for the PNG pictures, so the live scene is lit like them.
const Vector3 TOWARDS_LIGHT(-0.35f, 0.55f, 0.75f);

// What the settings say about the output: the format, the eye order and the display to fill.
struct OutputChoice
{
    // These defaults are what the caller gets when the settings have no display section.
    StereoFormat::Type format = StereoOutputSettings::DEFAULT_FORMAT;
    StereoFormat::EyeOrder eyeOrder = StereoOutputSettings::DEFAULT_EYE_ORDER;
    int displayId = 1;
};

// The demo's settings file, found by the kit's normal search (the demo's own profile folder).
OutputChoice readOutputChoice()
{
    OutputChoice choice;
    Settings settings(true);
    SettingsBase* displays = settings.getSettings(SettingsBase::TYPE_DISPLAY);
    if (!displays)
        return choice;
    // The cast is unchecked and relies on TYPE_DISPLAY yielding a DisplaySettings object.
    choice.displayId = static_cast<DisplaySettings*>(displays)->getPrimaryId();
    StereoOutputSettings output(*displays);
    const bool found = output.load();
    // The problem text may hold several lines, and each is printed with its own prefix. For
    // "a\nbc" the first turn prints 1 character and skips 2, the second prints 2 and stops on the
    // terminator; an empty text prints nothing.
    for (const char* line = output.getProblem(); *line;)
    {
        const char* end = std::strchr(line, '\n');
        const int length = end ? static_cast<int>(end - line) : static_cast<int>(std::strlen(line));
        std::printf("  --live: %.*s\n", length, line);
        line += length + (end ? 1 : 0);
    }
    choice.format = output.getFormat();
    choice.eyeOrder = output.getEyeOrder();
    std::printf("  --live: stereo format %s, eyes %s (%s)\n", StereoFormat::getName(choice.format),
                StereoFormat::getName(choice.eyeOrder),
                found ? "Settings/Hardware/StereoOutput" : "the default: the settings have no StereoOutput element");
    return choice;
}

// Returns the first matching configuration, which GLX sorts to the front as the best one, or null
// when none matches. GLX_STEREO is matched exactly, so passing false leaves out the quad-buffered
// configurations.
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
    // Frees only the array that GLX allocated; the configuration handle taken from it stays usable
    // while the display connection is open.
    if (configs)
        XFree(configs);
    return config;
}

GLXContext createContext(Display* x, GLXFBConfig config)
{
    // The function belongs to a GLX extension, so it is looked up at run time, and a failed lookup
    // gives a null context that the caller reports. The context shares no objects with another and
    // asks for direct rendering.
    auto create = reinterpret_cast<PFNGLXCREATECONTEXTATTRIBSARBPROC>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
    if (!create)
        return nullptr;
    const int attributes[] = {
        GLX_CONTEXT_MAJOR_VERSION_ARB,    3,   GLX_CONTEXT_MINOR_VERSION_ARB, 3, GLX_CONTEXT_PROFILE_MASK_ARB,
        GLX_CONTEXT_CORE_PROFILE_BIT_ARB, None};
    return create(x, config, nullptr, True, attributes);
}

// No title bar or border (the Motif hint window managers read), and full screen on the monitor it
// is placed on (the EWMH state, read when the window is first mapped).
void makeBorderlessFullScreen(Display* x, Window window)
{
    // For 32-bit properties Xlib reads an array of C longs, even where a long has 64 bits, so each
    // field is a long and the count passed below is 5, one for each field. A fixed 32-bit type
    // would break the layout there.
    struct MotifHints
    {
        unsigned long flags, functions, decorations;
        long inputMode;
        unsigned long status;
    } hints = {2, 0, 0, 0, 0}; // decorations given: none
    Atom motif = XInternAtom(x, "_MOTIF_WM_HINTS", False);
    XChangeProperty(x, window, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&hints), 5);
    Atom state = XInternAtom(x, "_NET_WM_STATE", False);
    Atom fullScreen = XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(x, window, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&fullScreen), 1);
}

// The display of that number, or null.
const DisplayInfo::Display* displayWithId(const DisplayInfo& displays, int id)
{
    // Display numbers need not match list positions, so the list is searched; the first match
    // wins.
    for (int i = 0; i < displays.getNumDisplays(); ++i)
        if (displays.getDisplay(i)->displayId == id)
            return displays.getDisplay(i);
    return nullptr;
}

} // namespace

std::string liveDisplayProblem()
{
    // An empty result means that the display opens. The connection is only a probe and is closed
    // at once; runLiveWindow opens its own. XOpenDisplay with null uses DISPLAY, so its value
    // tells an unset name from a server that cannot be reached.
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

// Returns 0 when the loop ends normally and 1 when setup or composition fails. With frames 0 it
// runs until the user ends it, otherwise for at most that many frames. A full-screen run also
// moves and resizes the viewport's stereo window, and this is not undone at the end.
int runLiveWindow(holvek::stereo::StereoViewport& viewport, const DisplayPlacement& display, PoseSource& poses,
                  int frames, bool fullscreen)
{
    Display* x = XOpenDisplay(nullptr);
    if (!x)
    {
        std::printf("  --live: no X display to open (is DISPLAY set?)\n");
        return 1;
    }
    OutputChoice choice = readOutputChoice();
    GLXFBConfig config = nullptr;
    if (choice.format == StereoFormat::FORMAT_QUAD_BUFFER)
    {
        config = chooseConfig(x, true);
        if (!config)
        {
            std::printf("  --live: QUAD_BUFFER needs a quad-buffered stereo visual, which this X display does not "
                        "offer: the eyes go side by side (SIDE_BY_SIDE) instead\n");
            // Changing the format here, before anything is sized, keeps the window, its title and
            // the compositor in agreement with the configuration chosen next.
            choice.format = StereoFormat::FORMAT_SIDE_BY_SIDE;
        }
    }
    // Reached with a configuration only when a stereo one was found; the other formats, and the
    // fallback from QUAD_BUFFER, take one without stereo buffers.
    if (!config)
        config = chooseConfig(x, false);
    XVisualInfo* visual = config ? glXGetVisualFromFBConfig(x, config) : nullptr;
    if (!visual)
    {
        std::printf("  --live: the X display offers no double-buffered RGB visual for OpenGL\n");
        XCloseDisplay(x);
        return 1;
    }

    // Windowed, each eye is EYE_WIDTH wide in the viewport's shape, and the window as large as the
    // format puts them; full screen, the window is the display and the eyes what the format fits in.
    DisplayPlacement placement = display;
    int windowX = 0;
    int windowY = 0;
    int eyeWidth = 0;
    int eyeHeight = 0;
    eyePictureSize(viewport, EYE_WIDTH, eyeWidth, eyeHeight);
    // Only the direction in which the eyes sit next to each other doubles. A 16:9 viewport gives
    // 800 x 450 per eye, so the window is 1600 x 450 side by side, 800 x 900 top and bottom, and
    // 800 x 450 in the other formats.
    int windowWidth = choice.format == StereoFormat::FORMAT_SIDE_BY_SIDE ? 2 * eyeWidth : eyeWidth;
    int windowHeight = choice.format == StereoFormat::FORMAT_TOP_BOTTOM ? 2 * eyeHeight : eyeHeight;
    bool coversDisplay = false;
    if (fullscreen)
    {
        const DisplayInfo displays;
        if (const DisplayInfo::Display* target = displayWithId(displays, choice.displayId))
        {
            windowX = target->x;
            windowY = target->y;
            windowWidth = target->width;
            windowHeight = target->height;
            coversDisplay = true;
            std::printf("  --fullscreen: display %d (%s), %d x %d at (%d, %d)\n", choice.displayId,
                        target->adapterDeviceName, windowWidth, windowHeight, windowX, windowY);
            // The stereo window follows, and with it the frustum's display geometry.
            if (holvek::stereo::StereoWindow* stereoWindow = viewport.getStereoWindow())
            {
                stereoWindow->move(windowX, windowY);
                stereoWindow->resize(static_cast<unsigned>(windowWidth), static_cast<unsigned>(windowHeight));
                // The scene box and the stylus are built from this placement, so it is read again
                // after the move. Without a stereo window the caller's placement stays in use.
                placement = DisplayPlacement::of(stereoWindow->getCurrentDisplay());
            }
            // Replaces the windowed eye size, so that the framebuffers fit the share of the
            // display that the format gives each eye.
            StereoFormat::getEyeSize(choice.format, windowWidth, windowHeight, eyeWidth, eyeHeight);
        }
        else
            std::printf("  --fullscreen: the settings name display %d (Settings/Hardware/Displays primary_id), which "
                        "is not attached (%d displays found): a window at the top left of the X screen instead\n",
                        choice.displayId, displays.getNumDisplays());
    }

    XSetWindowAttributes attributes{};
    const Window root = RootWindow(x, visual->screen);
    // The chosen visual may differ from the root window's, and a window needs a colormap made for
    // its own visual.
    attributes.colormap = XCreateColormap(x, root, visual->visual, AllocNone);
    // KeyPressMask delivers Escape and StructureNotifyMask the ConfigureNotify events; the close
    // request is a ClientMessage, which arrives without a mask.
    attributes.event_mask = ExposureMask | KeyPressMask | StructureNotifyMask;
    const Window xWindow = XCreateWindow(x, root, windowX, windowY, static_cast<unsigned>(windowWidth),
                                         static_cast<unsigned>(windowHeight), 0, visual->depth, InputOutput,
                                         visual->visual, CWColormap | CWEventMask, &attributes);
    char title[96];
    std::snprintf(title, sizeof title, "Holvek demo (%s)", StereoFormat::getName(choice.format));
    XStoreName(x, xWindow, title);
    // The position is the program's own choice, which window managers then keep.
    XSizeHints sizeHints{};
    sizeHints.flags = USPosition | USSize;
    sizeHints.x = windowX;
    sizeHints.y = windowY;
    sizeHints.width = windowWidth;
    sizeHints.height = windowHeight;
    XSetWMNormalHints(x, xWindow, &sizeHints);
    if (coversDisplay)
        makeBorderlessFullScreen(x, xWindow);
    // With this protocol set, a window manager sends a message when the user closes the window,
    // and the loop can end in order. Without it the manager would cut the X connection.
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
        std::printf("  --live: %s, window %d x %d, %d x %d per eye; Escape or closing the window ends it\n",
                    StereoFormat::getName(choice.format), windowWidth, windowHeight, eyeWidth, eyeHeight);
        {
            // The block ends the lives of the renderer, the eye framebuffers and the compositor
            // while the context is still current, which deleting their OpenGL objects requires.
            SceneRenderer renderer;
            StereoPair pair(eyeWidth, eyeHeight, 4);
            StereoCompositor compositor;
            compositor.setFormat(choice.format);
            compositor.setEyeOrder(choice.eyeOrder);
            if (!renderer.valid() || !pair.complete() || !compositor.isValid())
            {
                std::printf("  --live: %s\n", !renderer.valid()  ? renderer.error().c_str()
                                              : !pair.complete() ? "the eye framebuffers are incomplete"
                                                                 : compositor.getError());
                status = 1;
            }
            // After a failed setup both handles stay -1 and are not used, because running starts
            // out false.
            const int scene = status == 0 ? renderer.upload(buildScene(placement.width, placement.height)) : -1;
            const int stylus = status == 0 ? renderer.upload(Mesh()) : -1;
            // The requested size and position stand in until the first ConfigureNotify reports the
            // real ones.
            StereoCompositor::Output output{windowWidth, windowHeight, windowX, windowY};
            bool running = status == 0;
            for (int frame = 0; running && (frames == 0 || frame < frames); ++frame)
            {
                // Drains the queue without waiting: XNextEvent blocks on an empty queue, which
                // would halt the animation. An event that ends the run still lets the current
                // frame finish.
                while (XPending(x) > 0)
                {
                    XEvent event;
                    XNextEvent(x, &event);
                    if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == closeRequest)
                        running = false;
                    else if (event.type == KeyPress && XLookupKeysym(&event.xkey, 0) == XK_Escape)
                        running = false;
                    else if (event.type == ConfigureNotify)
                    {
                        // Where the window lies on the desktop decides the rows' and columns' eyes.
                        Window child = None;
                        output.width = event.xconfigure.width;
                        output.height = event.xconfigure.height;
                        // A window manager may put the window inside a frame, and the event's own
                        // position is then relative to that frame. Translating the window's origin
                        // to the root gives desktop coordinates in either case.
                        XTranslateCoordinates(x, xWindow, root, 0, 0, &output.screenX, &output.screenY, &child);
                    }
                }
                Matrix4 headPose;
                Matrix4 stylusPose;
                // The result is ignored on purpose: when the head did not move, the poses are the
                // last ones and the frame is drawn again with them.
                poses.next(frame, headPose, stylusPose);
                // Must come before the drawing below, which takes the eyes from the frustum.
                viewport.getStereoFrustum()->setHeadPose(headPose, Unit::METERS);
                renderer.replace(stylus, stylusMesh(placement, stylusPose));
                pair.render(renderer, *viewport.getStereoFrustum(),
                            worldFromDisplay(*viewport.getStereoFrustum(), placement), {scene, stylus}, TOWARDS_LIGHT);
                // The compositor's target is the window's back buffer, so the default framebuffer
                // is bound again after the eyes were drawn into their own.
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                glDrawBuffer(GL_BACK);
                if (!compositor.compose(pair.left().texture(), pair.right().texture(), output))
                {
                    std::printf("  --live: %s\n", compositor.getError());
                    status = 1;
                    running = false;
                }
                glXSwapBuffers(x, xWindow);
            }
        }
        // Released before it is destroyed, because GLX puts off destroying a context that is still
        // current.
        glXMakeCurrent(x, None, nullptr);
    }
    if (context)
        glXDestroyContext(x, context);
    // Xlib only queues these requests. As the connection is not closed here, the flush at the end
    // is what sends them and makes the window disappear.
    XDestroyWindow(x, xWindow);
    XFreeColormap(x, attributes.colormap);
    // The connection stays open until the process ends (the demo ends right after this): closing it
    // makes Mesa's GLX unload its driver, whose remaining allocations the leak checker then reports
    // from code that is no longer mapped.
    XFlush(x);
    return status;
}

} // namespace demo
