#pragma once

// Extra entry points of the stand-in system client, for tests only: a test reaches them by name
// through the platform layer's findSymbol on the library it shares with the kit.
//
// The stand-in answers from environment variables, read at every call so that a test can change
// them between steps:
//   HOLVEK_SYSTEM_CLIENT_CREATE    "fail": creation returns null; "throw": creation raises
//   HOLVEK_SYSTEM_CLIENT_HARDWARE  "1": isHardwarePresent answers true; anything else: false
//   HOLVEK_SYSTEM_CLIENT_CONNECTED "1": isConnected answers true before any connect
//   HOLVEK_SYSTEM_CLIENT_CONNECT_ERROR  set: connect fails and leaves this text as its message
//   HOLVEK_SYSTEM_CLIENT_BEGIN     "0": beginLeftRightDetection answers false
//   HOLVEK_SYSTEM_CLIENT_DETECT_AFTER   n > 0: the n-th getLeftRightDetectionState of a detection
//                                  reports detected (unset or 0: never)

namespace holvek::system::standin
{

// Number of clients created and not yet destroyed.
using LiveClientsFunction = int (*)();
inline constexpr const char* LIVE_CLIENTS_SYMBOL = "holvekSystemClientStandInLiveClients";

// Number of destroy calls with a pointer that was not a live client (a double destruction).
using StrayDestroysFunction = int (*)();
inline constexpr const char* STRAY_DESTROYS_SYMBOL = "holvekSystemClientStandInStrayDestroys";

// Calls onLeftRightAutoDetection of every listener of every live client, on the calling thread;
// returns the number of listeners called.
using NotifyFunction = int (*)();
inline constexpr const char* NOTIFY_SYMBOL = "holvekSystemClientStandInNotify";

} // namespace holvek::system::standin
