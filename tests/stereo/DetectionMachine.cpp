#include "DetectionMachine.h"

#include "holvek/common/DisplayInfo.h"
#include "holvek/platform/Library.h"
#include "holvek/stereo/StereoLeftRightDetect.h"
#include "holvek/system/SystemClientFactory.h"
#include "holvek/test/EdidBlock.h"

#include <cstring>
#include <memory>
#include <sstream>

namespace holvek::stereo::test
{

namespace
{

// An empty identity leaves the whole list out, so these settings accept no display.
std::string settings(const std::string& acceptedIdentity)
{
    std::string accepted;
    if (!acceptedIdentity.empty())
        accepted = "<DisplayHolvekEdids><DisplayHolvekEdid string=\"" + acceptedIdentity +
                   "\" comment=\"stereo display\" /></DisplayHolvekEdids>";
    return "<?xml version=\"1.0\" ?><Settings><Hardware>" + accepted + "</Hardware></Settings>\n";
}

// The cast is unchecked: Function must match the signature of the exported symbol.
template <typename Function> Function hook(platform::LibraryHandle library, const char* name)
{
    return reinterpret_cast<Function>(platform::findSymbol(library, name));
}

} // namespace

// m_journal is built from m_machine, so m_machine has to be declared before it in the class.
DetectionMachine::DetectionMachine(bool acceptStereoDisplay) : m_journal(m_machine.folder().file("journal.txt"))
{
    holvek::test::EdidDescription stereo; // HVK, product 0x1234: "HVK1234"
    holvek::test::EdidDescription other;
    other.manufacturer = "ABC";
    other.product = 0x0001;
    m_machine.drm().add(holvek::test::DrmTree::monitor("card0-DP-1", {"1920x1080"}, holvek::test::makeEdid(stereo)));
    m_machine.drm().add(holvek::test::DrmTree::monitor("card0-DP-2", {"2560x1440"}, holvek::test::makeEdid(other)));

    std::string identity = "HVK1234";
#if defined(_WIN32)
    {
        // Here the identity comes from the first display the driver reports: a 3-character
        // manufacturer code plus a 4-character model, as in "HVK" and "1234". With anything else
        // it stays empty and no display is accepted.
        common::DisplayInfo driver;
        const common::DisplayInfo::Display* first = driver.getDisplay(0);
        identity = first && std::strlen(first->manufacturerCode) == 3 && std::strlen(first->modelNumber) == 4
                       ? std::string(first->manufacturerCode) + first->modelNumber
                       : std::string();
    }
#endif
    m_machine.writeSettings(settings(acceptStereoDisplay ? identity : std::string()));
    {
        // Created only after the settings are written, as isHolvekDisplay depends on the identity
        // they accept.
        common::DisplayInfo displays;
        for (int i = 0; i < displays.getNumDisplays(); ++i)
            m_hasStereoDisplay = m_hasStereoDisplay || displays.getDisplay(i)->isHolvekDisplay;
    }

    // Values inherited from the calling shell would otherwise steer the test.
    for (const char* name :
         {"HOLVEK_SYSTEM_CLIENT_CREATE", "HOLVEK_SYSTEM_CLIENT_CONNECTED", "HOLVEK_SYSTEM_CLIENT_CONNECT_ERROR",
          "HOLVEK_SYSTEM_CLIENT_BEGIN", "HOLVEK_SYSTEM_CLIENT_DETECT_AFTER", "HOLVEK_SYSTEM_CLIENT_END_DETECTED",
          "HOLVEK_PATTERN_BEGIN"})
        environment().unset(name);
    environment().set("HOLVEK_SYSTEM_CLIENT_HARDWARE", "1");
    environment().set("HOLVEK_SYSTEM_CLIENT_JOURNAL", m_journal);
    environment().set("HOLVEK_PATTERN_JOURNAL", m_journal);

    m_client = platform::loadLibrary(system::SYSTEM_CLIENT_LIBRARY_NAME);
    if (m_client)
    {
        namespace standin = system::standin;
        m_liveClients = hook<standin::LiveClientsFunction>(m_client, standin::LIVE_CLIENTS_SYMBOL);
        m_listeners = hook<standin::ListenersFunction>(m_client, standin::LISTENERS_SYMBOL);
        m_lastConnect = hook<standin::LastConnectFunction>(m_client, standin::LAST_CONNECT_SYMBOL);
        m_notify = hook<standin::NotifyFunction>(m_client, standin::NOTIFY_SYMBOL);
        m_startNotifier = hook<standin::StartNotifierFunction>(m_client, standin::START_NOTIFIER_SYMBOL);
        m_waitForNotifiers = hook<standin::WaitForNotifiersFunction>(m_client, standin::WAIT_FOR_NOTIFIERS_SYMBOL);
    }
    // EXPECT, because the ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(m_liveClients && m_listeners && m_lastConnect && m_notify && m_startNotifier && m_waitForNotifiers)
        << "the stand-in system client is built beside the tests";
}

DetectionMachine::~DetectionMachine()
{
    // Detection must let go of the client before its library is released, or it could call into
    // unloaded code.
    StereoLeftRightDetect::shutdown();
    platform::freeLibrary(m_client);
}

const char* DetectionMachine::noStereoDisplayReason()
{
    return "the display driver reports no EDID identity for its monitor, so no monitor can be an accepted "
           "stereo display";
}

std::vector<std::string> DetectionMachine::journal() const
{
    std::vector<std::string> lines;
    std::istringstream text(holvek::test::readFile(m_journal));
    // An empty journal gives no lines, and a final line end adds no empty one.
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

void DetectionMachine::clearJournal()
{
    holvek::test::writeFile(m_journal, "");
}

} // namespace holvek::stereo::test
