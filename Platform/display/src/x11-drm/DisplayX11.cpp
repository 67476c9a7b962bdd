#include "DisplaySnapshot.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <cmath>
#include <cstdlib>

// Displays under X: the RandR outputs of the default screen. Each output is one adapter with at
// most one monitor; its rectangle and refresh rate come from the CRTC it drives. Where monitors have
// been defined (RandR 1.5: `xrandr --setmonitor`, one wide output split in two or two outputs joined
// into one tiled panel), the desktop's monitors are those: each defined or remaining automatic
// monitor is one display, with the EDID and refresh rate of its first output.

namespace holvek::platform::posix
{

namespace
{

// EDID blocks with every extension fit in this many 32-bit units (64 KiB).
constexpr long MAX_EDID_PROPERTY_LONGS = 16 * 1024;

// Errors on our own connection (an output that vanished between two requests) must not end the
// process, which is what Xlib's default handler does.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

int refreshRate(const XRRModeInfo& mode)
{
    double lines = mode.vTotal;
    if (mode.modeFlags & RR_DoubleScan)
        lines *= 2.0;
    if (mode.modeFlags & RR_Interlace)
        lines /= 2.0;
    double total = static_cast<double>(mode.hTotal) * lines;
    if (mode.dotClock == 0 || total <= 0.0)
        return 0;
    return static_cast<int>(std::lround(static_cast<double>(mode.dotClock) / total));
}

std::vector<unsigned char> outputEdid(Display* display, RROutput output, Atom edidAtom)
{
    std::vector<unsigned char> edid;
    if (edidAtom == None)
        return edid;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XRRGetOutputProperty(display, output, edidAtom, 0, MAX_EDID_PROPERTY_LONGS, False, False, AnyPropertyType,
                             &type, &format, &items, &remaining, &data) == Success &&
        data && format == 8)
        edid.assign(data, data + items);
    if (data)
        XFree(data);
    return edid;
}

// Replaces the outputs by the active monitors when at least one monitor was defined rather than
// made by the server for an output. ids holds the RandR id of each entry of outputs.
void takeDefinedMonitors(Display* display, const std::string& displayName, const std::vector<RROutput>& ids,
                         std::vector<OutputSource>& outputs)
{
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    if (!monitors)
        return;
    bool defined = false;
    for (int m = 0; m < count; ++m)
        defined = defined || !monitors[m].automatic;
    if (defined)
    {
        std::vector<OutputSource> taken;
        for (int m = 0; m < count; ++m)
        {
            const XRRMonitorInfo& monitor = monitors[m];
            OutputSource source;
            for (std::size_t i = 0; monitor.noutput > 0 && i < ids.size(); ++i)
                if (ids[i] == monitor.outputs[0])
                    source = outputs[i];
            char* name = XGetAtomName(display, monitor.name);
            source.connector = name ? name : "monitor";
            if (name)
                XFree(name);
            source.description = "X RandR monitor of " + displayName;
            source.adapterId = "RANDR\\" + source.connector;
            source.adapterKey = displayName + "/" + source.connector;
            source.connected = true;
            source.driven = true;
            source.hasMode = true;
            const int refreshRate = source.mode.refreshRate;
            source.mode = {monitor.x, monitor.y, monitor.width, monitor.height, refreshRate};
            source.widthMm = monitor.mwidth;
            source.heightMm = monitor.mheight;
            taken.push_back(std::move(source));
        }
        outputs.swap(taken);
    }
    XRRFreeMonitors(monitors);
}

// The default screen as one output, for servers without RandR 1.2.
OutputSource wholeScreen(Display* display, const std::string& displayName)
{
    int screen = DefaultScreen(display);
    OutputSource output;
    output.connector = "screen";
    output.description = "X screen of " + displayName;
    output.adapterId = "X11\\screen";
    output.adapterKey = displayName + "/screen";
    output.connected = true;
    output.driven = true;
    output.hasMode = true;
    output.mode = {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen), 0};
    output.widthMm = DisplayWidthMM(display, screen);
    output.heightMm = DisplayHeightMM(display, screen);
    return output;
}

void readOutputs(Display* display, const std::string& displayName, std::vector<OutputSource>& outputs)
{
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor) ||
        (major == 1 && minor < 2))
    {
        outputs.push_back(wholeScreen(display, displayName));
        return;
    }
    Window root = DefaultRootWindow(display);
    XRRScreenResources* resources =
        minor >= 3 || major > 1 ? XRRGetScreenResourcesCurrent(display, root) : XRRGetScreenResources(display, root);
    if (!resources)
        return;
    Atom edidAtom = XInternAtom(display, RR_PROPERTY_RANDR_EDID, True);
    std::vector<RROutput> ids;
    for (int i = 0; i < resources->noutput; ++i)
    {
        XRROutputInfo* info = XRRGetOutputInfo(display, resources, resources->outputs[i]);
        if (!info)
            continue;
        ids.push_back(resources->outputs[i]);
        OutputSource output;
        output.connector.assign(info->name, static_cast<std::size_t>(info->nameLen));
        output.description = "X RandR output of " + displayName;
        output.adapterId = "RANDR\\" + output.connector;
        output.adapterKey = displayName + "/" + output.connector;
        output.monitorKey = output.adapterKey + "/EDID";
        output.connected = info->connection == RR_Connected;
        output.widthMm = static_cast<int>(info->mm_width);
        output.heightMm = static_cast<int>(info->mm_height);
        if (info->crtc != None)
        {
            if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, info->crtc))
            {
                output.driven = crtc->mode != None;
                output.hasMode = output.driven;
                output.mode = {crtc->x, crtc->y, static_cast<int>(crtc->width), static_cast<int>(crtc->height), 0};
                for (int m = 0; m < resources->nmode; ++m)
                    if (resources->modes[m].id == crtc->mode)
                        output.mode.refreshRate = refreshRate(resources->modes[m]);
                XRRFreeCrtcInfo(crtc);
            }
        }
        if (output.connected)
            output.edid = outputEdid(display, resources->outputs[i], edidAtom);
        XRRFreeOutputInfo(info);
        outputs.push_back(std::move(output));
    }
    XRRFreeScreenResources(resources);
    if (major > 1 || minor >= 5)
        takeDefinedMonitors(display, displayName, ids, outputs);
}

} // namespace

bool readX11Outputs(std::vector<OutputSource>& outputs)
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return false;
    Display* display = XOpenDisplay(name);
    if (!display)
        return false;
    // The handler is process-wide; it is ours only while our requests run.
    XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    readOutputs(display, name, outputs);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return true;
}

} // namespace holvek::platform::posix
