#pragma once

#include "holvek/stereo/StereoExport.h"

namespace holvek::stereo
{

class StereoLeftRightDetectImpl;
class StereoWindow;

/// Brings an application window's stereo frames into phase with the viewer's shutter glasses: a
/// plug-in for the window's graphics interface shows a detection pattern over a stereo display while
/// the display's system service watches the glasses. Runs on request (initialize, sync) and whenever
/// the service asks, which it may do from a thread of its own: its requests wait in a queue until the
/// application's next update.
///
/// Without the system service (no client library, no stereo hardware, no connection) or without the
/// plug-in, detection is disabled with a log warning and every later call fails with its own warning.
///
/// Thread safety: single-thread; all four calls belong to one thread, the application's. The
/// service's requests may arrive on any thread: they only wait, under a lock, for the next update.
class HV_STEREO_API StereoLeftRightDetect
{
public:
    /// Selects the plug-in. Any other value loads none.
    enum WindowType : int
    {
        WINDOW_TYPE_GL = 0,         ///< "HVSP_LeftRightDetectGl"
        WINDOW_TYPE_DIRECT3D9 = 1,  ///< "HVSP_LeftRightDetectDirect3D9"
        WINDOW_TYPE_DIRECT3D10 = 2, ///< "HVSP_LeftRightDetectDirect3D10"
        WINDOW_TYPE_DIRECT3D11 = 3  ///< "HVSP_LeftRightDetectDirect3D11"
    };

    /// The first call connects to the system service and loads the plug-in for type; every call then
    /// registers the window for the service's requests (holding a reference to it until shutdown) and
    /// synchronises it at once. A later call ignores type: the first plug-in stays.
    /// context goes to the plug-in (for OpenGL: the window's current context, or null).
    static void initialize(StereoWindow* window, WindowType type, void* context = nullptr);

    /// Once per frame: serves the service's request, if one is waiting (with a null context).
    /// Nothing before initialize.
    static void update();

    /// Synchronises the window now, for instance after the application recreated its graphics
    /// device. True when the phase was detected (as the system service's end of the detection says);
    /// false before initialize, and whenever the synchronisation could not run.
    static bool sync(StereoWindow* window, void* context = nullptr);

    /// Disconnects, releases every registered window and unloads the plug-in. Nothing before
    /// initialize; afterwards update and sync do nothing until the next initialize.
    static void shutdown();

    StereoLeftRightDetect() = delete;

private:
    static StereoLeftRightDetectImpl* m_stereoLeftRightDetectImpl;
};

} // namespace holvek::stereo
