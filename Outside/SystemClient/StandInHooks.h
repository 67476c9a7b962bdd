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
//   HOLVEK_SYSTEM_CLIENT_END_DETECTED "1": endLeftRightDetection reports detected, whatever came
//                                  before (a refused begin included)
//   HOLVEK_SYSTEM_CLIENT_JOURNAL   a file: every call of the detection half appends one line with
//                                  the call's name ("client.beginLeftRightDetection", ...)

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

// As a service does: starts, for every live client that has listeners and no such thread running,
// a thread of the client's own that calls onLeftRightAutoDetection of each of its listeners count
// times, or for count <= 0 until the client is destroyed (destroying a client stops and joins its
// thread first). Returns the number of threads started.
using StartNotifierFunction = int (*)(int count);
inline constexpr const char* START_NOTIFIER_SYMBOL = "holvekSystemClientStandInStartNotifier";

// Waits until the threads started with a count > 0 have made all their calls.
using WaitForNotifiersFunction = void (*)();
inline constexpr const char* WAIT_FOR_NOTIFIERS_SYMBOL = "holvekSystemClientStandInWaitForNotifiers";

// The arguments of the latest connect of any client: "null 1024 zeroed" (the server address or
// "null", the size, "zeroed" when the whole buffer held zeros), "" before the first.
using LastConnectFunction = const char* (*)();
inline constexpr const char* LAST_CONNECT_SYMBOL = "holvekSystemClientStandInLastConnect";

// Number of listeners registered with live clients.
using ListenersFunction = int (*)();
inline constexpr const char* LISTENERS_SYMBOL = "holvekSystemClientStandInListeners";

} // namespace holvek::system::standin
