/*
 * Runs the head tracker: a background thread reads and time-stamps datagrams into the inbox, and
 * each capture on the application's thread takes the newest one, converts it to a matrix and
 * updates the flags that the head target reads. Enabling opens the socket before the thread
 * starts, and disabling joins the thread before the socket closes, because the thread uses the
 * socket without a lock. The inbox and the first receive error are shared under m_lock. Notes and
 * counts are copied out under that lock and logged after it is released.
 */
#include "OpentrackDevice.h"

#include "OpentrackAxes.h"

#include "holvek/common/Log.h"

#include <chrono>
#include <cmath>
#include <exception>

namespace holvek::opentrack
{
namespace
{

using common::Log;

// Larger than any valid datagram, so a longer one shows up as the wrong size, not as 48 bytes.
constexpr std::size_t RECEIVE_BUFFER_SIZE = 64;
// How long the receiving thread waits for a datagram before it looks whether it should stop: the
// longest that disabling the device waits for it.
constexpr int RECEIVE_WAIT_MILLISECONDS = 20;

// The arrival stamps and the capture's now both come from here; ages are differences of the two,
// so they must stay on the same clock.
double monotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

bool OpentrackHeadTarget::isEnabled()
{
    return m_device.isEnabled();
}

// Reading does not clear the new-pose flag, so repeated calls between two captures give the same
// pose; when false is returned, pose is left unchanged.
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

OpentrackDevice::OpentrackDevice()
    : m_head(*this), m_listen{0, DEFAULT_PORT, std::string()}, m_isWanted(false), m_nextBindAttempt(0.0),
      m_pose(common::Matrix4::IDENTITY()), m_captureTime(0.0), m_deliveredArrival(0.0), m_hasPose(false),
      m_hasNewPose(false), m_isVisible(false), m_rangeWarned(false), m_inbox(VISIBLE_TIMEOUT),
      m_receiveErrorLogged(false), m_stopReceiving(false)
{
}

OpentrackDevice::~OpentrackDevice()
{
    close();
}

void OpentrackDevice::setEnabled(bool enabled)
{
    // Set before open, so a port that is taken leaves the device wanted and captures go on trying.
    // Enabling a device that is already listening restarts nothing, as open returns at once.
    m_isWanted = enabled;
    if (enabled)
        open(monotonicSeconds());
    else
        close();
}

bool OpentrackDevice::isEnabled()
{
    return m_isWanted;
}

void OpentrackDevice::open(double now)
{
    if (m_receiver.isOpen())
        return;
    // Set before the attempt, so a failure further down also waits: an attempt at 10.0 s allows
    // the next retry by a capture from 11.0 s. setEnabled does not look at this time.
    m_nextBindAttempt = now + BIND_RETRY_INTERVAL;
    std::string warning;
    m_listen = listenAddressFromEnvironment(warning);
    Log* log = Log::get();
    // While an open failure is remembered, the retries do not repeat this warning.
    if (log && !warning.empty() && m_lastOpenError.empty())
        log->log(Log::ENTRY_WARNING, "HVTP_OpentrackUdp: %s", warning.c_str());
    UdpEndpoint named;
    const bool hasNamed = namedSenderFromEnvironment(named, warning);
    if (log && !warning.empty() && m_lastOpenError.empty())
        log->log(Log::ENTRY_WARNING, "HVTP_OpentrackUdp: %s", warning.c_str());
    std::string error;
    if (!m_receiver.open(m_listen.address, m_listen.port, error))
    {
        // Captures retry while the device is enabled; the same failure is logged only once.
        if (log && error != m_lastOpenError)
            log->log(Log::ENTRY_ERROR,
                     "HVTP_OpentrackUdp: cannot listen for opentrack on UDP %s (%s); no head poses will arrive "
                     "until it is free (tried again every %.0f s). Free the port or choose another with %s.",
                     m_listen.text.c_str(), error.c_str(), BIND_RETRY_INTERVAL, PORT_VARIABLE);
        m_lastOpenError = error;
        return;
    }
    m_lastOpenError.clear();
    {
        // The inbox is restarted and told its sender before the thread exists, so the first
        // datagram already meets the right filter.
        std::lock_guard<std::mutex> guard(m_lock);
        m_inbox.restart();
        if (hasNamed)
            m_inbox.followOnly(named);
        m_receiveError.clear();
    }
    m_receiveErrorLogged = false;
    // An earlier close left this true; without the reset the new thread would leave its loop at
    // once.
    m_stopReceiving = false;
    // No exception may leave the plug-in: without a thread there is nothing to listen with.
    try
    {
        m_receiving = std::thread([this] { receiveLoop(); });
    }
    catch (const std::exception& failure)
    {
        // With the receiver closed again, close() finds nothing to join and a later capture can
        // retry.
        m_receiver.close();
        if (log)
            log->log(Log::ENTRY_ERROR, "HVTP_OpentrackUdp: cannot start the thread that receives on UDP %s (%s).",
                     m_listen.text.c_str(), failure.what());
        return;
    }
    if (log)
        log->log(Log::ENTRY_INFO, "HVTP_OpentrackUdp: listening for opentrack on UDP %s%s%s.", m_listen.text.c_str(),
                 hasNamed ? ", only to " : "", hasNamed ? endpointText(named).c_str() : "");
}

void OpentrackDevice::close()
{
    // Also the way out when the device was only waiting for its port: no thread runs then.
    if (!m_receiver.isOpen())
        return;
    m_stopReceiving = true;
    // The join must come before m_receiving is assigned again or destroyed, since std::thread ends
    // the program if it is still joinable then.
    if (m_receiving.joinable())
        m_receiving.join();
    m_receiver.close();
    m_hasNewPose = false;
    m_isVisible = false;
    // The thread has ended, so no further datagram can change these notes and counts while they
    // are logged.
    logNotes();
    logCounts();
}

void OpentrackDevice::receiveLoop()
{
    unsigned char buffer[RECEIVE_BUFFER_SIZE];
    while (!m_stopReceiving.load())
    {
        if (!m_receiver.waitForDatagram(RECEIVE_WAIT_MILLISECONDS))
            continue;
        std::size_t size = 0;
        UdpEndpoint from;
        std::string error;
        const ReceiveResult result = m_receiver.receive(buffer, sizeof buffer, size, from, error);
        // Stamped as it is read: the thread reads each datagram as soon as it is waiting.
        const double arrival = monotonicSeconds();
        if (result == RECEIVE_NONE)
            continue;
        if (result == RECEIVE_FAILED)
        {
            {
                // Only the first error is kept, and the inner block releases the lock before the
                // sleep, so a capture is not held up by it.
                std::lock_guard<std::mutex> guard(m_lock);
                if (m_receiveError.empty())
                    m_receiveError = error;
            }
            // A socket in error may stay readable: do not spin on it.
            std::this_thread::sleep_for(std::chrono::milliseconds(RECEIVE_WAIT_MILLISECONDS));
            continue;
        }
        std::lock_guard<std::mutex> guard(m_lock);
        m_inbox.receive(buffer, size, result == RECEIVE_TOO_LONG, from, arrival);
    }
}

void OpentrackDevice::captureTargets()
{
    m_hasNewPose = false;
    // Taken before the inbox is read, so a datagram that arrives in between has a slightly
    // negative age, which passes both age checks below.
    const double now = monotonicSeconds();
    if (m_isWanted && !m_receiver.isOpen() && now >= m_nextBindAttempt)
        open(now);
    OpentrackPose newest{};
    double arrival = 0.0;
    bool received;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        received = m_inbox.takeNewest(newest, arrival);
    }
    logNotes();
    // A pose that waited longer than the time-out (the application stalled, or the sender stopped
    // during the stall) is not news: the kit would show it as the head's pose of now.
    if (received && now - arrival <= VISIBLE_TIMEOUT)
    {
        m_pose = trackerPoseFromOpentrack(newest);
        m_hasPose = true;
        m_hasNewPose = true;
        m_deliveredArrival = arrival;
        // Arrival times come in order from one clock that never goes back.
        if (arrival > m_captureTime)
            m_captureTime = arrival;
        warnOutsideSeatedRange(newest);
    }
    // Judged by the pose delivered last, not only by a new one: after an arrival at 12.0 s the
    // head is still visible at 12.5 s without further datagrams, and no longer at 12.6 s.
    m_isVisible = m_hasPose && now - m_deliveredArrival <= VISIBLE_TIMEOUT;
}

// Checks the raw centimetre values, before x is mirrored, and stops at the first axis beyond the
// range: (10, -62, 70) warns about TY with -62.0. Exactly 50 passes. The flag is never cleared, so
// disabling and enabling again does not bring the warning back.
void OpentrackDevice::warnOutsideSeatedRange(const OpentrackPose& pose)
{
    if (m_rangeWarned)
        return;
    const double values[3] = {pose.x, pose.y, pose.z};
    const char* const names[3] = {"TX", "TY", "TZ"};
    for (int axis = 0; axis < 3; ++axis)
    {
        if (std::fabs(values[axis]) <= SEATED_RANGE_CENTIMETRES)
            continue;
        m_rangeWarned = true;
        if (Log* log = Log::get())
            log->log(Log::ENTRY_WARNING,
                     "HVTP_OpentrackUdp: opentrack reports the head %.1f cm from its centre (%s), more than a seated "
                     "user moves (%.0f cm); its mapping curves probably scale the translation (its default curves "
                     "give 2.5 times the movement). In opentrack's Mapping window make the TX, TY and TZ curves "
                     "straight lines with output = input. Logged once.",
                     values[axis], names[axis], SEATED_RANGE_CENTIMETRES);
        return;
    }
}

void OpentrackDevice::logNotes()
{
    DatagramInbox::Note notes[DatagramInbox::MAX_PENDING_NOTES];
    int count;
    std::string receiveError;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        count = m_inbox.takeNotes(notes, DatagramInbox::MAX_PENDING_NOTES);
        // The flag is used only on the application's thread; the text it guards is written by the
        // receiving thread and so is copied under the lock.
        if (!m_receiveErrorLogged)
            receiveError = m_receiveError;
    }
    Log* log = Log::get();
    if (!log)
        return;
    if (!receiveError.empty())
    {
        m_receiveErrorLogged = true;
        log->log(Log::ENTRY_WARNING, "HVTP_OpentrackUdp: reading from UDP %s failed (%s).", m_listen.text.c_str(),
                 receiveError.c_str());
    }
    for (int i = 0; i < count; ++i)
    {
        const DatagramInbox::Note& note = notes[i];
        const std::string sender = endpointText(note.sender);
        switch (note.kind)
        {
        case DatagramInbox::Note::DROPPED:
            if (note.status == DATAGRAM_WRONG_SIZE)
            {
                // Winsock does not tell the length of a datagram longer than the buffer.
                const bool unknown = note.tooLong && note.size == 0;
                // An empty datagram also has size 0 but is not marked too long, so it is logged as
                // 0 bytes; an unknown length is logged as more than 64 bytes.
                log->log(Log::ENTRY_WARNING,
                         "HVTP_OpentrackUdp: dropped a datagram of %s%zu bytes from %s (opentrack sends %zu); "
                         "further ones are counted, not logged.",
                         unknown ? "more than " : "", unknown ? RECEIVE_BUFFER_SIZE : note.size, sender.c_str(),
                         DATAGRAM_SIZE);
            }
            else
                log->log(Log::ENTRY_WARNING,
                         "HVTP_OpentrackUdp: dropped a datagram from %s whose values are %s (position limit %.0f cm); "
                         "further ones are counted, not logged.",
                         sender.c_str(), datagramStatusName(note.status), MAX_POSITION_CENTIMETRES);
            break;
        case DatagramInbox::Note::OTHER_SENDER:
            log->log(Log::ENTRY_WARNING,
                     "HVTP_OpentrackUdp: ignoring datagrams from %s: following %s (%s). Its datagrams are counted, "
                     "not logged.",
                     sender.c_str(), endpointText(note.followed).c_str(),
                     "the sender named by HOLVEK_OPENTRACK_SENDER or the first one heard");
            break;
        case DatagramInbox::Note::NOW_FOLLOWING:
            if (note.hadFollowed)
                log->log(Log::ENTRY_WARNING, "HVTP_OpentrackUdp: %s was silent for %.1f s; following %s from now on.",
                         endpointText(note.followed).c_str(), VISIBLE_TIMEOUT, sender.c_str());
            else
                log->log(Log::ENTRY_INFO, "HVTP_OpentrackUdp: following opentrack at %s.", sender.c_str());
            break;
        }
    }
}

void OpentrackDevice::logCounts()
{
    unsigned long long counts[DATAGRAM_STATUS_COUNT];
    unsigned long long ignored;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The status values double as indexes, so they must stay contiguous from 0 with
        // DATAGRAM_STATUS_COUNT last.
        for (int status = 0; status < DATAGRAM_STATUS_COUNT; ++status)
            counts[status] = m_inbox.count(static_cast<DatagramStatus>(status));
        ignored = m_inbox.ignoredCount();
    }
    if (Log* log = Log::get())
        log->log(Log::ENTRY_INFO,
                 "HVTP_OpentrackUdp: stopped listening on UDP %s; datagrams accepted %llu, dropped: wrong size %llu, "
                 "not finite %llu, out of range %llu; ignored from other senders %llu.",
                 m_listen.text.c_str(), counts[DATAGRAM_ACCEPTED], counts[DATAGRAM_WRONG_SIZE],
                 counts[DATAGRAM_NOT_FINITE], counts[DATAGRAM_OUT_OF_RANGE], ignored);
}

// The target is a member of the device and lives as long as it; other ids give null.
tracker::ITrackerPhysicalTarget* OpentrackDevice::getTarget(int id)
{
    return id == HEAD_TARGET_ID ? &m_head : nullptr;
}

double OpentrackDevice::getCaptureTime()
{
    return m_captureTime;
}

} // namespace holvek::opentrack
