#pragma once

#include "holvek/platform/Display.h"

#include "TextCopy.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The POSIX backend of Display.h answers every call from a snapshot of the outputs, taken from
// X11 RandR or, without X, from the DRM connectors in sysfs.

namespace holvek::platform::posix
{

// One output as its source reports it, before it is given the Windows shape.
struct OutputSource
{
    std::string connector;   // X: the RandR output name; DRM: the sysfs folder name ("card0-DP-1")
    std::string description; // adapter description: where the output comes from
    std::string adapterId;   // X: "RANDR\<output>"; DRM: "DRM\<folder>"
    std::string adapterKey;  // X: "<display>/<output>"; DRM: the connector's sysfs folder
    std::string monitorKey;  // where the EDID came from: X: "<display>/<output>/EDID"; DRM: ".../edid"
    bool connected = false;  // a monitor is plugged in
    bool driven = false;     // the output is part of the desktop (X: drives a CRTC; DRM: enabled)
    bool hasMode = false;
    DisplayMode mode = {};
    int widthMm = 0; // 0 when unknown
    int heightMm = 0;
    std::vector<unsigned char> edid;
};

// One output in the shape of the Windows answers.
struct OutputRecord
{
    DisplayDevice adapter = {};
    bool hasMonitor = false;
    DisplayDevice monitor = {};
    bool hasMode = false;
    DisplayMode mode = {};
    int widthMm = 0;
    int heightMm = 0;
    std::vector<unsigned char> edid;
};

using DisplaySnapshot = std::vector<OutputRecord>;

// The outputs of the default screen of the X display named by $DISPLAY; false when no X display
// can be opened.
bool readX11Outputs(std::vector<OutputSource>& outputs);

// The connectors under root in natural name order ("card0-DP-2" before "card0-DP-10"), laid out
// left to right: each connected connector with a mode gets the next rectangle at y = 0.
std::vector<OutputSource> readDrmConnectors(const std::string& root);

// The length of the "card<digits>-" that starts a DRM folder name ("card0-DP-1" -> 6); 0 when the
// name does not start so.
std::size_t cardPrefixLength(const std::string& name);

// The part of a DRM folder name after "cardN-" ("card0-HDMI-A-1" -> "HDMI-A-1"), with the port type
// letter of HDMI dropped and without dashes ("HDMI1"), so that X output names of every driver
// ("HDMI-1", "HDMI1") compare equal to it after the same treatment.
std::string comparableConnectorName(const std::string& name);

// The refresh rate (Hz, rounded) of the first detailed timing of an EDID block when its active
// size is width x height; 0 otherwise.
int edidRefreshRate(const std::vector<unsigned char>& edid, int width, int height);

// Whether the output's desktop rectangle holds the point; false for an output without a mode.
bool containsPoint(const OutputRecord& record, int x, int y);

using detail::copyText;

// A fresh snapshot, X when it can be opened, else DRM; the calling thread's own one stays as it is.
DisplaySnapshot takeDisplaySnapshot();

// The calling thread's snapshot (taken on first use).
DisplaySnapshot& threadSnapshot();

// Takes a new snapshot for the calling thread and returns it.
DisplaySnapshot& refreshThreadSnapshot();

} // namespace holvek::platform::posix
