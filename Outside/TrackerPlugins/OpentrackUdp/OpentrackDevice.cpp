/*
 * Turns opentrack datagrams arriving over UDP into the pose of a single head target. Enabling the
 * device opens the socket; a capture then drains it, converts the newest accepted datagram and
 * refreshes the pose, its time and two flags. The head target stores none of this itself and reads
 * it back through its reference to the device. A pose therefore becomes available only through a
 * capture, and its new-pose flag lasts until the next capture or until the device closes.
 */
#include "OpentrackDevice.h"

#include "OpentrackAxes.h"

#include "holvek/common/Log.h"

#include <chrono>

namespace holvek::opentrack
{
namespace
{

using common::Log;

// Larger than any valid datagram, so a longer one shows up as the wrong size, not as 48 bytes.
constexpr std::size_t RECEIVE_BUFFER_SIZE = 64;

// Steady clock, so changing the system's wall time neither ages a pose nor revives it.
double monotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

bool OpentrackHeadTarget::isEnabled()
{
    return m_device.isEnabled();
}

// Leaves pose untouched and returns false when the latest capture brought nothing valid. Reading
// does not clear the flag, so repeated calls between two captures return the same pose.
bool OpentrackHeadTarget::getPose(common::Matrix4& pose)
{
    if (!m_device.hasNewPose())
        return false;
    pose = m_device.headPose();
    return true;
}

bool OpentrackHeadTarget::isVisible()
{
    return m_device.isHeadVisible();
}

// The counts must start at zero, because drop() takes a zero count as the sign that a kind of
// refusal has not been logged yet.
OpentrackDevice::OpentrackDevice()
    : m_head(*this), m_listen{0, DEFAULT_PORT, std::string()}, m_pose(common::Matrix4::IDENTITY()), m_captureTime(0.0),
      m_arrivalTime(0.0), m_hasPose(false), m_hasNewPose(false), m_isVisible(false),
      m_receiveFailureLogged(false), m_counts{}
{
}

OpentrackDevice::~OpentrackDevice()
{
    close();
}

void OpentrackDevice::setEnabled(bool enabled)
{
    if (enabled)
        open();
    else
        close();
}

// The socket itself is the state: after a failed open the device reports itself disabled, although
// setEnabled(true) was called.
bool OpentrackDevice::isEnabled()
{
    return m_receiver.isOpen();
}

void OpentrackDevice::open()
{
    if (m_receiver.isOpen())
        return;
    std::string warning;
    m_listen = listenAddressFromEnvironment(warning);
    Log* log = Log::get();
    if (log && !warning.empty())
        log->log(Log::ENTRY_WARNING, "HVTP_OpentrackUdp: %s", warning.c_str());
    std::string error;
    if (!m_receiver.open(m_listen.address, m_listen.port, error))
    {
        // Asking for the head again retries; the same failure is logged only once.
        if (log && error != m_lastOpenError)
            log->log(Log::ENTRY_ERROR,
                     "HVTP_OpentrackUdp: cannot listen for opentrack on UDP %s (%s); no head poses will arrive. "
                     "Free the port or choose another with %s.",
                     m_listen.text.c_str(), error.c_str(), PORT_VARIABLE);
        m_lastOpenError = error;
        return;
    }
    // A success forgets the old failure, so the same error is logged again if a later open runs
    // into it.
    m_lastOpenError.clear();
    if (log)
        log->log(Log::ENTRY_INFO, "HVTP_OpentrackUdp: listening for opentrack on UDP %s.", m_listen.text.c_str());
}

void OpentrackDevice::close()
{
    if (!m_receiver.isOpen())
        return;
    m_receiver.close();
    // Without these resets the head would still offer its last pose after the socket is gone,
    // since captures may no longer run.
    m_hasNewPose = false;
    m_isVisible = false;
    logCounts();
}

void OpentrackDevice::captureTargets()
{
    // Cleared before reading, so a capture that finds no valid datagram makes getPose return
    // false.
    m_hasNewPose = false;
    // Read once, before the loop: the arrival and capture times of this capture are equal, and a
    // pose received now has age 0.
    const double now = monotonicSeconds();
    unsigned char buffer[RECEIVE_BUFFER_SIZE];
    OpentrackPose newest{};
    bool received = false;
    for (int read = 0; read < MAX_DATAGRAMS_PER_CAPTURE; ++read)
    {
        std::size_t size = 0;
        std::string error;
        const ReceiveResult result = m_receiver.receive(buffer, sizeof buffer, size, error);
        if (result == RECEIVE_NONE)
            break;
        if (result == RECEIVE_FAILED)
        {
            Log* log = Log::get();
            if (log && !m_receiveFailureLogged)
                log->log(Log::ENTRY_WARNING, "HVTP_OpentrackUdp: reading from UDP %s failed (%s).",
                         m_listen.text.c_str(), error.c_str());
            m_receiveFailureLogged = true;
            break;
        }
        if (result == RECEIVE_TOO_LONG)
        {
            // The true length is unknown here; 65 merely exceeds the 64-byte buffer, which makes
            // drop() write "more than 64 bytes".
            drop(DATAGRAM_WRONG_SIZE, RECEIVE_BUFFER_SIZE + 1);
            continue;
        }
        // A refused datagram leaves newest as it was. If a valid one is followed by one of 40
        // bytes, the valid values survive and are still used after the loop.
        const DatagramStatus status = parseDatagram(buffer, size, newest);
        if (status == DATAGRAM_ACCEPTED)
        {
            ++m_counts[DATAGRAM_ACCEPTED];
            received = true;
        }
        else
            drop(status, size);
    }
    if (received)
    {
        // Converted after the loop, so older poses from the same backlog cost only their parsing.
        m_pose = trackerPoseFromOpentrack(newest);
        m_hasPose = true;
        m_hasNewPose = true;
        // The clock never goes back, so neither does the capture time.
        m_arrivalTime = now;
        m_captureTime = now;
    }
    // Recomputed even when nothing arrived, which is how the head fades out: with an arrival at
    // 10.0 s, a capture at 10.5 s still sees it and one at 10.6 s does not.
    m_isVisible = m_hasPose && now - m_arrivalTime <= VISIBLE_TIMEOUT;
}

void OpentrackDevice::drop(DatagramStatus status, std::size_t size)
{
    // The old value is tested, so the first refusal of a kind goes on to the log and later ones
    // only raise the count.
    if (m_counts[status]++ != 0)
        return;
    if (Log* log = Log::get())
    {
        if (status == DATAGRAM_WRONG_SIZE)
            log->log(Log::ENTRY_WARNING,
                     "HVTP_OpentrackUdp: dropped a datagram of %s%zu bytes (opentrack sends %zu); further ones are "
                     "counted, not logged.",
                     size > RECEIVE_BUFFER_SIZE ? "more than " : "",
                     size > RECEIVE_BUFFER_SIZE ? RECEIVE_BUFFER_SIZE : size, DATAGRAM_SIZE);
        else
            log->log(Log::ENTRY_WARNING,
                     "HVTP_OpentrackUdp: dropped a datagram whose values are %s (limits: %.0f cm, %.0f degrees); "
                     "further ones are counted, not logged.",
                     datagramStatusName(status), MAX_POSITION_CENTIMETRES, MAX_ANGLE_DEGREES);
    }
}

// The counts are not reset on closing, so after a second enable and disable the totals include the
// first session.
void OpentrackDevice::logCounts() const
{
    if (Log* log = Log::get())
        log->log(Log::ENTRY_INFO,
                 "HVTP_OpentrackUdp: stopped listening on UDP %s; datagrams accepted %llu, dropped: wrong size %llu, "
                 "not finite %llu, out of range %llu.",
                 m_listen.text.c_str(), m_counts[DATAGRAM_ACCEPTED], m_counts[DATAGRAM_WRONG_SIZE],
                 m_counts[DATAGRAM_NOT_FINITE], m_counts[DATAGRAM_OUT_OF_RANGE]);
}

// The target is a member of the device: it lives exactly as long as the device, and the caller
// must not delete it.
tracker::ITrackerPhysicalTarget* OpentrackDevice::getTarget(int id)
{
    return id == HEAD_TARGET_ID ? &m_head : nullptr;
}

double OpentrackDevice::getCaptureTime()
{
    return m_captureTime;
}

} // namespace holvek::opentrack
