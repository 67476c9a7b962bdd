#pragma once

#include "holvek/common/DisplayInfo.h"
#include "holvek/common/PluginManager.h"
#include "holvek/platform/Handles.h"
#include "holvek/stereo/ILeftRightPatternWindow.h"
#include "holvek/stereo/StereoLeftRightDetect.h"
#include "holvek/system/LeftRightAutoDetectionListener.h"

#include <deque>
#include <map>
#include <memory>
#include <string>

namespace holvek::system
{
class SystemClient;
}

namespace holvek::stereo
{

// The work behind StereoLeftRightDetect: the system client, one listener per registered window, the
// one-entry queue of the service's requests, and the detection plug-in.
//
// Everything runs on the application's thread except queueWindowForSync, which the client calls
// (through a listener) from whatever thread it likes and which touches nothing but the queue, under
// the queue lock.
class StereoLeftRightDetectImpl
{
public:
    // A display rectangle in desktop pixels.
    struct WindowDimensions
    {
        int x;
        int y;
        int width;
        int height;
    };

    // The value the kit passes to the plug-in's renderPattern, and how many pattern passes one
    // synchronisation runs at most.
    static constexpr int PATTERN_VALUE = 200;
    static constexpr int MAX_PATTERN_PASSES = 16;

    // Connects to the system service and loads the plug-in for type; failures disable detection
    // with a log warning.
    explicit StereoLeftRightDetectImpl(StereoLeftRightDetect::WindowType type);
    // Destroys the client first, so that no notification arrives while the rest goes away.
    virtual ~StereoLeftRightDetectImpl();

    // The client, the queue lock and the plug-in belong to one object.
    StereoLeftRightDetectImpl(const StereoLeftRightDetectImpl&) = delete;
    StereoLeftRightDetectImpl& operator=(const StereoLeftRightDetectImpl&) = delete;

    // Listens to the service's requests for the window (once per window; the listener holds a
    // reference to it). False, with a warning, for a null window or without a client.
    bool registerWindow(StereoWindow* window);

    // From any thread: queues the window (with a reference of the queue's own) unless a request is
    // already waiting, in which case this one is dropped and the result is false.
    bool queueWindowForSync(StereoWindow* window) noexcept;

    // Runs one synchronisation: the plug-in's pattern, polled by the client at most 16 times.
    // Whether the phase was detected.
    bool syncWindow(StereoWindow* window, int value, void* context);

    // Serves the waiting request, if any.
    void update();

private:
    class AutoDetectionListener;

    void initializeSystemClient();
    void initializeStereoLeftRightPatternWindow(StereoLeftRightDetect::WindowType type);
    bool computeWindowDimensions(StereoWindow* window, WindowDimensions& out) const;
    // The window at the front of the queue, taken out with the queue's reference, or null.
    StereoWindow* takeQueuedWindow();

    std::string m_clientName;
    system::SystemClient* m_systemClient;
    std::map<StereoWindow*, AutoDetectionListener*> m_listeners;
    std::unique_ptr<common::DisplayInfo> m_displays;
    std::deque<StereoWindow*> m_syncQueue;
    platform::MutexHandle m_queueLock;
    std::unique_ptr<common::PluginManager<ILeftRightPatternWindow>> m_pluginManager;
    ILeftRightPatternWindow* m_patternWindow;
};

} // namespace holvek::stereo
