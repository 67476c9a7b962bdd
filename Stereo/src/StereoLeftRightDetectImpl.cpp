/*
 * Drives left/right detection by having a plug-in draw a pattern while the system client is polled
 * for a result. Construction connects the client and loads the plug-in, and registerWindow then
 * ties a window to the client through a listener. A request arriving through that listener is only
 * queued; the next update takes it out and runs syncWindow, which can also be called directly. The
 * queue is the one member shared between threads, so it is touched under the queue lock until the
 * client has been destroyed. Windows are held by reference count, once by their listener and once
 * more while they wait in the queue.
 */
#include "StereoLeftRightDetectImpl.h"

#include "SystemClientLibrary.h"

#include "holvek/common/Log.h"
#include "holvek/platform/Mutex.h"
#include "holvek/shared/NoThrow.h"
#include "holvek/stereo/StereoWindow.h"
#include "holvek/system/SystemClient.h"

#include <cstring>

namespace holvek::stereo
{

namespace
{

using common::Log;

const char* const CLIENT_NAME = "LRFD";
// What connect may leave as its message, terminator included.
const unsigned int CONNECT_MESSAGE_SIZE = 1024;

// The text goes in as an argument to a fixed format, so a percent sign in it is printed as it
// stands. Without a log the warning is dropped.
void warn(const char* text)
{
    if (Log* log = Log::get())
        log->log(Log::ENTRY_WARNING, "%s", text);
}

const char* pluginName(StereoLeftRightDetect::WindowType type)
{
    switch (type)
    {
    case StereoLeftRightDetect::WINDOW_TYPE_GL:
        return "HVSP_LeftRightDetectGl";
    case StereoLeftRightDetect::WINDOW_TYPE_DIRECT3D9:
        return "HVSP_LeftRightDetectDirect3D9";
    case StereoLeftRightDetect::WINDOW_TYPE_DIRECT3D10:
        return "HVSP_LeftRightDetectDirect3D10";
    case StereoLeftRightDetect::WINDOW_TYPE_DIRECT3D11:
        return "HVSP_LeftRightDetectDirect3D11";
    }
    // A type that matches no case ends here. The null name leaves m_patternWindow null, and
    // syncWindow then refuses every call.
    return nullptr;
}

// Holds the queue lock for one scope.
class QueueLock
{
public:
    explicit QueueLock(platform::MutexHandle mutex) : m_mutex(mutex) { platform::lockMutex(m_mutex); }
    ~QueueLock() { platform::unlockMutex(m_mutex); }
    // A copy would unlock the same mutex a second time when it went out of scope.
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;

private:
    platform::MutexHandle m_mutex;
};

} // namespace

// Relays the service's request for one window into the queue. Holds a reference to the window.
class StereoLeftRightDetectImpl::AutoDetectionListener final : public system::LeftRightAutoDetectionListener
{
public:
    AutoDetectionListener(StereoWindow* window, StereoLeftRightDetectImpl* owner) : m_window(window), m_owner(owner)
    {
        // Listeners are deleted only in the owner's destructor or when registering fails, so a
        // registered window stays referenced for as long as the owner lives.
        m_window->addReference();
    }

    ~AutoDetectionListener() { m_window->removeReference(); }

    AutoDetectionListener(const AutoDetectionListener&) = delete;
    AutoDetectionListener& operator=(const AutoDetectionListener&) = delete;

    // On the client's thread.
    void onLeftRightAutoDetection() noexcept override { m_owner->queueWindowForSync(m_window); }

private:
    StereoWindow* m_window;
    // Not owned. The owner destroys the client before it deletes its listeners, so a notification
    // finds this pointer valid.
    StereoLeftRightDetectImpl* m_owner;
};

StereoLeftRightDetectImpl::StereoLeftRightDetectImpl(StereoLeftRightDetect::WindowType type)
    : m_clientName(CLIENT_NAME), m_systemClient(nullptr), m_displays(new common::DisplayInfo()),
      m_queueLock(platform::createMutex()), m_pluginManager(new common::PluginManager<ILeftRightPatternWindow>("")),
      m_patternWindow(nullptr)
{
    // The queue lock already exists here, made in the initialiser list, so it is ready before any
    // listener can be registered.
    initializeSystemClient();
    initializeStereoLeftRightPatternWindow(type);
}

StereoLeftRightDetectImpl::~StereoLeftRightDetectImpl()
{
    // No notification arrives once the client is gone, so what follows needs no lock.
    common::SystemClientLibrary::shared().destroyClient(m_systemClient);
    for (auto& entry : m_listeners)
        delete entry.second;
    m_listeners.clear();
    // The plug-in window came from the manager's load, so the pointer is cleared before the
    // manager goes.
    m_patternWindow = nullptr;
    m_pluginManager.reset();
    // A request that no update served: its reference goes with the queue.
    for (StereoWindow* window : m_syncQueue)
        window->removeReference();
    m_syncQueue.clear();
    platform::destroyMutex(m_queueLock);
    m_queueLock = nullptr;
    m_displays.reset();
}

void StereoLeftRightDetectImpl::initializeSystemClient()
{
    const common::SystemClientLibrary& library = common::SystemClientLibrary::shared();
    m_systemClient = library.createClient(m_clientName.c_str());
    if (!m_systemClient)
    {
        warn("Disabling L/R frame detection because system client could not be created.");
        return;
    }
    bool present = false;
    if (!m_systemClient->isHardwarePresent(present))
    {
        warn("Disabling L/R frame detection because no compatible Holvek display was found.");
        library.destroyClient(m_systemClient);
        return;
    }
    if (m_systemClient->isConnected())
        return;
    char message[CONNECT_MESSAGE_SIZE];
    // Zeroed so that a connect that fails without writing anything leaves an empty string, which
    // the test below skips.
    std::memset(message, 0, sizeof message);
    if (m_systemClient->connect(nullptr, CONNECT_MESSAGE_SIZE, message))
        return;
    // The client may have filled the whole buffer: it ends at its last byte whatever was written.
    message[CONNECT_MESSAGE_SIZE - 1] = '\0';
    if (message[0] != '\0')
    {
        if (Log* log = Log::get())
            log->log(Log::ENTRY_WARNING, "[Stereo] %s\n", message);
    }
    warn("Disabling L/R frame detection because system client could not finalize a connection with the server.");
    library.destroyClient(m_systemClient);
}

void StereoLeftRightDetectImpl::initializeStereoLeftRightPatternWindow(StereoLeftRightDetect::WindowType type)
{
    const char* name = pluginName(type);
    m_pluginManager->setRequester("Left/right frame detection");
    m_patternWindow = name ? m_pluginManager->load(name) : nullptr;
}

bool StereoLeftRightDetectImpl::registerWindow(StereoWindow* window)
{
    if (!window)
    {
        warn("StereoWindow is NULL. Failed to register application window for automatic L/R synchronization.");
        return false;
    }
    if (!m_systemClient)
    {
        warn("System client is NULL. Failed to register application window for automatic L/R synchronization.");
        return false;
    }
    // A second registration succeeds without a second listener, so one window never holds two
    // listener references.
    if (m_listeners.count(window) != 0)
        return true;
    // Recorded before the client learns of it, so that the map always owns every listener it has.
    auto* listener = new AutoDetectionListener(window, this);
    try
    {
        m_listeners.emplace(window, listener);
    }
    catch (...)
    {
        // The map did not take the listener, so it is deleted here, which also returns its window
        // reference.
        delete listener;
        throw;
    }
    m_systemClient->addLeftRightAutoDetectionListener(listener);
    return true;
}

bool StereoLeftRightDetectImpl::queueWindowForSync(StereoWindow* window) noexcept
{
    if (!window)
        return false;
    QueueLock lock(m_queueLock);
    // At most one request waits. If window A is queued, a request for B, or for A again, returns
    // false until update has taken A out.
    if (!m_syncQueue.empty())
        return false;
    // The reference is taken before the push, so an entry in the queue always has one. If the push
    // runs out of memory, the reference is given back below and the caller sees false.
    window->addReference();
    const bool queued = shared::noThrow(false,
                                        [&]
                                        {
                                            m_syncQueue.push_back(window);
                                            return true;
                                        });
    if (!queued)
        window->removeReference();
    return queued;
}

StereoWindow* StereoLeftRightDetectImpl::takeQueuedWindow()
{
    QueueLock lock(m_queueLock);
    if (m_syncQueue.empty())
        return nullptr;
    StereoWindow* window = m_syncQueue.front();
    // Popping does not release the reference; it passes to the caller, who must call
    // removeReference.
    m_syncQueue.pop_front();
    return window;
}

void StereoLeftRightDetectImpl::update()
{
    // The lock is not held while the synchronisation runs: the client may queue the next request.
    StereoWindow* window = takeQueuedWindow();
    if (!window)
        return;
    // A queued request carries no context, so the plug-in gets null here, unlike a direct call
    // that supplies its own.
    syncWindow(window, PATTERN_VALUE, nullptr);
    window->removeReference();
}

bool StereoLeftRightDetectImpl::syncWindow(StereoWindow* window, int value, void* context)
{
    if (!window)
    {
        warn("StereoWindow is NULL. Failed to perform L/R synchronization.");
        return false;
    }
    if (!m_systemClient)
    {
        warn("System client is NULL. Failed to perform L/R synchronization.");
        return false;
    }
    if (!m_patternWindow)
    {
        warn("L/R detect plugin is not loaded. Failed to perform L/R synchronization.");
        return false;
    }
    // These start values are what endLeftRightDetection receives, and false is the result, if no
    // pass runs.
    bool detected = false;
    unsigned int state = 0;
    double confidence = 0.0;
    WindowDimensions dimensions{};
    // Nothing has been started up to this point, so the early returns have nothing to undo. Once
    // beginPattern succeeds, control runs on to endPattern.
    if (!computeWindowDimensions(window, dimensions))
        return false;
    if (!m_patternWindow->beginPattern(dimensions.x, dimensions.y, dimensions.width, dimensions.height, context))
        return false;
    if (m_systemClient->beginLeftRightDetection())
    {
        // Stops after the first pass whose poll reports detection: if the third poll does, the
        // pattern is drawn three times. If none does, it is drawn MAX_PATTERN_PASSES times and the
        // result stays false.
        for (int pass = 0; pass < MAX_PATTERN_PASSES && !detected; ++pass)
        {
            m_patternWindow->renderPattern(value);
            m_systemClient->getLeftRightDetectionState(detected, state, confidence);
        }
    }
    m_patternWindow->endPattern();
    m_systemClient->endLeftRightDetection(detected, state, confidence);
    return detected;
}

bool StereoLeftRightDetectImpl::computeWindowDimensions(StereoWindow* window, WindowDimensions& out) const
{
    // The pattern covers a whole stereo display: the window's own if it is on one, else the first.
    const common::DisplayInfo::Display* display = window->getCurrentDisplay();
    if (!display || !display->isHolvekDisplay)
    {
        display = nullptr;
        // The test on display ends the search at the first match. With the window on a display 0
        // that does not qualify and displays 1 and 2 that do, display 1 is used.
        for (int i = 0; i < m_displays->getNumDisplays() && !display; ++i)
        {
            const common::DisplayInfo::Display* candidate = m_displays->getDisplay(i);
            if (candidate->isHolvekDisplay)
                display = candidate;
        }
    }
    if (!display)
    {
        warn("No Holvek displays found. Could not determine L/R window dimensions.");
        return false;
    }
    // Written only on success; a false return leaves out as the caller passed it.
    out.x = display->x;
    out.y = display->y;
    out.width = display->width;
    out.height = display->height;
    return true;
}

} // namespace holvek::stereo
