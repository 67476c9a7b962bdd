#pragma once

#include "ListenAddress.h"
#include "OpentrackDatagram.h"
#include "UdpReceiver.h"

#include "holvek/common/Matrix4.h"
#include "holvek/tracker/ITrackerPhysicalDevice.h"
#include "holvek/tracker/TrackerPhysicalTargetBase.h"

#include <string>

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
// (127.0.0.1:4242 unless HOLVEK_OPENTRACK_ADDRESS / HOLVEK_OPENTRACK_PORT say otherwise); each
// capture reads every waiting datagram without blocking and keeps the newest valid one. The capture
// time is the moment the capture found that datagram, in seconds of the monotonic clock that the
// kit's Timer also reads; the head is visible while the newest valid datagram is at most
// VISIBLE_TIMEOUT old. Refused datagrams are counted by kind, and the first of each kind is logged.
class OpentrackDevice final : public tracker::ITrackerPhysicalDevice
{
public:
    static constexpr int HEAD_TARGET_ID = 0;
    static constexpr double VISIBLE_TIMEOUT = 0.5;
    // A capture reads at most this many datagrams, so a sender that floods the port cannot hold
    // it; what is left waits in the socket for the next capture. Nothing grows with the flood.
    static constexpr int MAX_DATAGRAMS_PER_CAPTURE = 1024;

    OpentrackDevice();
    // Logs the datagram counts and closes the socket.
    ~OpentrackDevice();

    void setEnabled(bool enabled) override;
    bool isEnabled() override;
    void captureTargets() override;
    tracker::ITrackerPhysicalTarget* getTarget(int id) override;
    double getCaptureTime() override;

    bool hasNewPose() const { return m_hasNewPose; }
    bool isHeadVisible() const { return m_isVisible; }
    const common::Matrix4& headPose() const { return m_pose; }

private:
    void open();
    void close();
    void drop(DatagramStatus status, std::size_t size);
    void logCounts() const;

    OpentrackHeadTarget m_head;
    UdpReceiver m_receiver;
    ListenAddress m_listen;
    std::string m_lastOpenError; // logged once until the next different failure
    common::Matrix4 m_pose;
    double m_captureTime;
    double m_arrivalTime; // of the newest valid datagram; meaningful once m_hasPose is set
    bool m_hasPose;
    bool m_hasNewPose; // the latest capture brought a valid datagram
    bool m_isVisible;
    bool m_receiveFailureLogged;
    unsigned long long m_counts[DATAGRAM_STATUS_COUNT];
};

} // namespace holvek::opentrack
