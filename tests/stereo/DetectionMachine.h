#pragma once

#include "StandInHooks.h"

#include "holvek/platform/Handles.h"
#include "holvek/test/DisplayTestMachine.h"

#include <string>
#include <vector>

namespace holvek::stereo::test
{

// A machine for left/right detection: two monitors found by display enumeration, the first an
// accepted stereo display (card0-DP-1, 1920 x 1080 at desktop (0, 0)) and the second not (card0-DP-2,
// 2560 x 1440 at (1920, 0)); the stand-in system client reporting hardware and accepting the
// connection; and one journal file to which the stand-in client and the recording plug-in
// (WINDOW_TYPE_DIRECT3D9) append every call. Shuts detection down when it goes away.
//
// Windows has no DRM tree: there the first monitor of the display driver is accepted, if it reports
// an EDID identity at all (hasStereoDisplay tells).
class DetectionMachine
{
public:
    // acceptStereoDisplay false: no monitor is an accepted stereo display.
    explicit DetectionMachine(bool acceptStereoDisplay = true);
    ~DetectionMachine();
    DetectionMachine(const DetectionMachine&) = delete;
    DetectionMachine& operator=(const DetectionMachine&) = delete;

    holvek::test::ScopedEnvironment& environment() { return m_machine.environment(); }

    // Whether display enumeration finds the accepted stereo display; why not, when it does not.
    bool hasStereoDisplay() const { return m_hasStereoDisplay; }
    static const char* noStereoDisplayReason();

    // The journal's lines so far, and a fresh start for it.
    std::vector<std::string> journal() const;
    void clearJournal();

    // Everything logged so far.
    std::string log() const { return m_machine.log(); }

    // The stand-in client's test entry points (each answers 0 if the stand-in lacks it).
    int liveClients() const { return m_liveClients ? m_liveClients() : 0; }
    int listeners() const { return m_listeners ? m_listeners() : 0; }
    std::string lastConnect() const { return m_lastConnect ? m_lastConnect() : ""; }
    int notify() const { return m_notify ? m_notify() : 0; }
    int startNotifier(int count) const { return m_startNotifier ? m_startNotifier(count) : 0; }
    void waitForNotifiers() const
    {
        if (m_waitForNotifiers)
            m_waitForNotifiers();
    }

private:
    holvek::test::DisplayTestMachine m_machine;
    std::string m_journal;
    bool m_hasStereoDisplay = false;
    platform::LibraryHandle m_client = nullptr;
    system::standin::LiveClientsFunction m_liveClients = nullptr;
    system::standin::ListenersFunction m_listeners = nullptr;
    system::standin::LastConnectFunction m_lastConnect = nullptr;
    system::standin::NotifyFunction m_notify = nullptr;
    system::standin::StartNotifierFunction m_startNotifier = nullptr;
    system::standin::WaitForNotifiersFunction m_waitForNotifiers = nullptr;
};

} // namespace holvek::stereo::test
