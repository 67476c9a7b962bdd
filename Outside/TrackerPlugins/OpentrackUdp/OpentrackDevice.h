#pragma once

#include "DatagramInbox.h"
#include "ListenAddress.h"
#include "OpentrackDatagram.h"
#include "UdpReceiver.h"

#include "holvek/common/Matrix4.h"
#include "holvek/tracker/ITrackerPhysicalDevice.h"
#include "holvek/tracker/TrackerPhysicalTargetBase.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace holvek::opentrack
{

class OpentrackDevice;

// The head (id 0): the pose of the newest valid datagram. No buttons, no move events.
class OpentrackHeadTarget final : public tracker::TrackerPhysicalTargetBase
{
public:
    explicit OpentrackHeadTarget(OpentrackDevice& device) : m_device(device) {}

    bool isEnabled() override;
    bool getPose(common::Matrix4& pose) override;
    bool isVisible() override;

private:
    OpentrackDevice& m_device;
};

// One device listening for opentrack's "UDP over network" output. Enabling opens the socket
// (127.0.0.1:4242 unless HOLVEK_OPENTRACK_ADDRESS / HOLVEK_OPENTRACK_PORT say otherwise) and
// starts a receiving thread that reads every datagram as it arrives and stamps it with its arrival
// time (seconds of the monotonic clock that the kit's Timer also reads), so an application that
// stalls is handed the newest pose afterwards, never the oldest one the socket kept. It follows one
// sender (DatagramInbox). A capture takes the newest valid pose: it is new only when it arrived
// since the previous capture and at most VISIBLE_TIMEOUT ago, and the head is visible while the
// pose delivered last is at most VISIBLE_TIMEOUT old. The capture time is that pose's arrival.
// When the port is taken, the device stays enabled and captures retry binding once every
// BIND_RETRY_INTERVAL; the failure is logged once. All log entries are written by the captures
// and enabling, on the application's thread, never by the receiving thread.
//
// Thread safety: the kit's calls (enabling, captures, the head's queries) come from one thread at
// a time; the receiving thread shares only the inbox with them, under m_lock.
class OpentrackDevice final : public tracker::ITrackerPhysicalDevice
{
public:
    static constexpr int HEAD_TARGET_ID = 0;
    static constexpr double VISIBLE_TIMEOUT = 0.5;
    static constexpr double BIND_RETRY_INTERVAL = 1.0;
    // A seated user's head stays within some 30 cm of the point where the tracker was centred;
    // beyond this along any axis the translation is scaled (opentrack's default curves give 2.5x).
    static constexpr double SEATED_RANGE_CENTIMETRES = 50.0;

    OpentrackDevice();
    // Stops the receiving thread, logs the datagram counts and closes the socket.
    ~OpentrackDevice();

    void setEnabled(bool enabled) override;
    // Whether the device was asked to run: also while it waits for its port to be free.
    bool isEnabled() override;
    void captureTargets() override;
    tracker::ITrackerPhysicalTarget* getTarget(int id) override;
    double getCaptureTime() override;

    bool hasNewPose() const { return m_hasNewPose; }
    bool isHeadVisible() const { return m_isVisible; }
    const common::Matrix4& headPose() const { return m_pose; }

private:
    void open(double now);
    void close();
    void receiveLoop();
    void logNotes();
    void warnOutsideSeatedRange(const OpentrackPose& pose);
    void logCounts();

    OpentrackHeadTarget m_head;
    UdpReceiver m_receiver;
    ListenAddress m_listen;
    std::string m_lastOpenError; // logged once until the next different failure
    bool m_isWanted;             // setEnabled(true) and no setEnabled(false) since
    double m_nextBindAttempt;
    common::Matrix4 m_pose;
    double m_captureTime;
    double m_deliveredArrival; // of the pose delivered last; meaningful once m_hasPose is set
    bool m_hasPose;
    bool m_hasNewPose; // the latest capture delivered a pose
    bool m_isVisible;
    bool m_rangeWarned;

    // Shared with the receiving thread.
    std::mutex m_lock;
    DatagramInbox m_inbox;      // guarded by m_lock
    std::string m_receiveError; // guarded by m_lock; the first failure, logged once
    bool m_receiveErrorLogged;
    std::atomic<bool> m_stopReceiving;
    std::thread m_receiving;
};

} // namespace holvek::opentrack
