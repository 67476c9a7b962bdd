// The capture thread's side of TrackerTarget: its snapshot, filled by captureSnapshot and read by
// the queries while the system's capture thread runs.
#include "TrackerTargetSnapshot.h"
#include "PoseProduct.h"

#include "holvek/tracker/ITrackerPhysicalTarget.h"
#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerTarget.h"

#include <new>

namespace holvek::tracker
{

using common::Matrix4;

namespace
{

// Holds the mutex for as long as it lives.
class Hold
{
public:
    explicit Hold(common::Mutex& mutex) : m_mutex(mutex) { m_mutex.lock(); }
    ~Hold() { m_mutex.unlock(); }
    // A copy would unlock the same mutex a second time when it dies, so a hold stays in the scope
    // that made it.
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    common::Mutex& m_mutex;
};

} // namespace

TrackerTargetSnapshot::TrackerTargetSnapshot()
    : m_isActive(false), m_newPoses(0), m_newPosesRead(0), m_newLocalPosesRead(0), m_buttons(*this),
      m_isBufferDue(false), m_bufferTime(0.0)
{
}

void TrackerTargetSnapshot::setActive(bool active)
{
    // The release pairs with the acquire load in isActive: a thread that sees the flag set also
    // sees everything written before it.
    m_isActive.store(active, std::memory_order_release);
}

// Replaces the whole previous capture but only ever raises the count, so a later capture without a
// new pose does not take back news a reader has yet to see.
void TrackerTargetSnapshot::store(const Capture& capture)
{
    m_latest = capture;
    if (capture.isNew)
        ++m_newPoses;
}

// There is one slot: a second request before the next take replaces the first one's time stamp.
void TrackerTargetSnapshot::setBufferDue(double time)
{
    m_isBufferDue = true;
    m_bufferTime = time;
}

bool TrackerTargetSnapshot::takeBufferDue(double& time)
{
    if (!m_isBufferDue)
        return false;
    m_isBufferDue = false;
    time = m_bufferTime;
    return true;
}

bool TrackerTargetSnapshot::readPose(Matrix4& pose, bool local)
{
    Hold hold(m_mutex);
    pose = local ? m_latest.localPose : m_latest.pose;
    // Each kind of query keeps its own mark, so getPose does not use up the news for getLocalPose.
    // With m_newPoses at 3 and the mark at 1 the answer is true and the mark becomes 3; asked
    // again at once, it is false. Several new captures between two queries count as one.
    unsigned long long& read = local ? m_newLocalPosesRead : m_newPosesRead;
    const bool isNew = m_newPoses != read;
    read = m_newPoses;
    return isNew;
}

bool TrackerTargetSnapshot::isVisible()
{
    Hold hold(m_mutex);
    return m_latest.isVisible;
}

bool TrackerTargetSnapshot::isEnabled()
{
    Hold hold(m_mutex);
    return m_latest.isEnabled;
}

ITrackerCapability* TrackerTargetSnapshot::getButtons()
{
    Hold hold(m_mutex);
    // The pointer outlives this lock, which is harmless because the capability takes the lock
    // again on each call.
    return m_latest.hasButtons ? &m_buttons : nullptr;
}

unsigned int TrackerTargetSnapshot::Buttons::getNumButtons()
{
    Hold hold(m_snapshot.m_mutex);
    return m_snapshot.m_latest.numButtons;
}

bool TrackerTargetSnapshot::Buttons::isButtonPressed(unsigned int index)
{
    Hold hold(m_snapshot.m_mutex);
    // The index test comes first because shifting a 32-bit value by 32 or more is undefined. With
    // pressed at 5 (binary 101), index 2 gives 1 and index 1 gives 0.
    return index < m_snapshot.m_latest.numButtons && (m_snapshot.m_latest.pressed >> index & 1u) != 0;
}

// Dereferences its argument unchecked, so the caller must pass an existing snapshot.
TrackerTargetSnapshot* TrackerTarget::activeOf(TrackerTargetSnapshot* snapshot)
{
    return snapshot->isActive() ? snapshot : nullptr;
}

bool TrackerTarget::startSnapshots()
{
    TrackerTargetSnapshot* snapshot = m_snapshot.load(std::memory_order_acquire);
    if (!snapshot)
    {
        snapshot = new (std::nothrow) TrackerTargetSnapshot();
        if (!snapshot)
            return false;
        m_snapshot.store(snapshot, std::memory_order_release);
    }
    // Until the thread's first capture the readers see the last pose, composed (not filtered).
    TrackerTargetSnapshot::Capture capture;
    // Without a pose yet, the capture keeps its defaults: identity matrices, not new, not visible,
    // not enabled and no buttons.
    if (m_hasPose)
    {
        capture.localPose = m_lastPose;
        capture.pose = placedPose(m_device, m_lastPose, m_baseTransform);
    }
    {
        Hold hold(snapshot->mutex());
        snapshot->store(capture);
    }
    // Activated last, so that no reader is sent to the snapshot before it holds the starting
    // capture.
    snapshot->setActive(true);
    return true;
}

// Only the flag changes: the snapshot and its last capture stay, and the next start uses the same
// object.
void TrackerTarget::stopSnapshots()
{
    if (TrackerTargetSnapshot* snapshot = m_snapshot.load(std::memory_order_acquire))
        snapshot->setActive(false);
}

void TrackerTarget::captureSnapshot()
{
    TrackerTargetSnapshot* snapshot = activeSnapshot();
    if (!snapshot)
        return;
    // Every plug-in call first, without the lock.
    TrackerTargetSnapshot::Capture capture;
    capture.isNew = composePose(capture.pose);
    capture.localPose = m_lastPose;
    capture.isVisible = m_physicalTarget && m_physicalTarget->isVisible();
    capture.isEnabled = m_physicalTarget && m_physicalTarget->isEnabled();
    ITrackerCapability* buttons =
        m_physicalTarget ? m_physicalTarget->getCapability(ITrackerCapability::CAPABILITY_TYPE_BUTTON) : nullptr;
    if (buttons)
    {
        capture.hasButtons = true;
        const unsigned int count = buttons->getNumButtons();
        // A device with 40 buttons is cut to 32, which keeps the shift below within the bits of
        // pressed.
        capture.numButtons = count < TrackerTargetSnapshot::MAX_BUTTONS ? count : TrackerTargetSnapshot::MAX_BUTTONS;
        for (unsigned int i = 0; i < capture.numButtons; ++i)
            if (buttons->isButtonPressed(i))
                capture.pressed |= 1u << i;
    }
    double bufferTime = 0.0;
    // Needs no lock, since only this thread touches the request; taking it also clears it, so one
    // request stores one pose.
    const bool buffer = snapshot->takeBufferDue(bufferTime);
    // One hold covers both the capture and the ring, as storeBufferedPose takes no lock itself and
    // readers walk the ring under this mutex.
    Hold hold(snapshot->mutex());
    snapshot->store(capture);
    if (buffer)
        storeBufferedPose(bufferTime, capture.pose);
}

void TrackerTarget::SnapshotLock::lock(TrackerTargetSnapshot* snapshot)
{
    snapshot->mutex().lock();
}

void TrackerTarget::SnapshotLock::unlock(TrackerTargetSnapshot* snapshot)
{
    snapshot->mutex().unlock();
}

} // namespace holvek::tracker
