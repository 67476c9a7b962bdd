// The pose ring of TrackerTarget: buffering and the walks back in time.
#include "holvek/tracker/TrackerTarget.h"

#include "PoseRing.h"
#include "RotationMath.h"
#include "TrackerTargetSnapshot.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>
#include <new>

namespace holvek::tracker
{

using common::Matrix4;

const unsigned int TrackerTarget::DEFAULT_POSE_BUFFER_SIZE;
const double TrackerTarget::MAX_PREDICTION_TIME = 0.1;

namespace
{

// The first of count positions start, start - 1, ... whose time stamp lies at least minAge before
// newest, or -1. Two at a time: lane 1 of a pair is the younger position, so it decides first.
[[gnu::always_inline]] inline long firstOldEnough(const double* times, unsigned int start, unsigned int count,
                                                  double newest, double minAge)
{
    const __m128d newestPair = _mm_set1_pd(newest);
    const __m128d minPair = _mm_set1_pd(minAge);
    // One pointer walks: at the younger position of each pair, down to where the pairs end.
    const double* younger = times + start;
    const double* const pairsEnd = younger - (count & ~1u);
    for (; younger != pairsEnd; younger -= 2)
    {
        const __m128d age = _mm_sub_pd(newestPair, _mm_loadu_pd(younger - 1));
        const int reached = _mm_movemask_pd(_mm_cmpge_pd(age, minPair));
        if (__builtin_expect(reached != 0, 0))
            return (younger - times) - ((reached & 2) ? 0 : 1);
    }
    if ((count & 1) && newest - *younger >= minAge)
        return younger - times;
    return -1;
}

// What walkPoseBuffer(minAge, maxAge, 1) finds, by its index (or -1), on a ring of finite time
// stamps whose walk from the newest element can take steps steps (each onto a strictly older one).
// Along those steps the ages only grow, so the first predecessor old enough decides: its successor
// is the element, unless it is already beyond the bound, where the walk ends. Earlier ones cannot
// be: they are younger than minAge, which is below the bound.
[[gnu::always_inline]] inline int firstByAgeOrdered(const double* times, unsigned int size, int index,
                                                    unsigned int steps, double minAge, double maxAge)
{
    const unsigned int newest = static_cast<unsigned int>(index);
    const unsigned int last = size - 1;
    const double newestTime = times[newest];
    // Positions newest - 1 down to 0, then from the last one on.
    const unsigned int straight = newest < steps ? newest : steps;
    long older = straight ? firstOldEnough(times, newest - 1, straight, newestTime, minAge) : -1;
    if (older < 0 && steps > straight)
        older = firstOldEnough(times, last, steps - straight, newestTime, minAge);
    if (older < 0 || (minAge < maxAge && newestTime - times[older] > maxAge))
        return -1;
    return older == static_cast<long>(last) ? 0 : static_cast<int>(older) + 1;
}

} // namespace

void TrackerTarget::setPoseBufferingEnabled(bool enabled)
{
    const SnapshotLock hold(*this);
    if (enabled && !m_poseBuffer)
    {
        // Out of memory buffering stays off rather than writing into no ring.
        m_poseBuffer = poseRing::allocate(m_poseBufferSize);
        if (!m_poseBuffer)
            return;
        m_poseBufferIndex = -1;
    }
    m_isPoseBufferingEnabled = enabled;
}

void TrackerTarget::resizePoseBuffer(unsigned int size)
{
    // A ring of no elements has no newest element to write: refused, the ring stays as it was.
    if (size == 0)
        return;
    PoseData* buffer = poseRing::allocate(size);
    if (!buffer)
        return;
    const SnapshotLock hold(*this);
    poseRing::release(m_poseBuffer, m_poseBufferSize);
    m_poseBuffer = buffer;
    m_poseBufferSize = size;
    m_poseBufferIndex = -1;
}

void TrackerTarget::bufferPose(double time)
{
    if (!m_poseBuffer)
        return;
    // The capture thread composes the pose once per capture and buffers it under the snapshot's lock.
    if (TrackerTargetSnapshot* snapshot = activeSnapshot())
    {
        snapshot->setBufferDue(time);
        return;
    }
    Matrix4 pose;
    getPose(pose);
    storeBufferedPose(time, pose);
}

void TrackerTarget::storeBufferedPose(double time, const common::Matrix4& pose)
{
    // The device buffers no capture whose time stamp is not finite; the walks rely on it.
    if (!m_poseBuffer || !std::isfinite(time))
        return;
    const unsigned int size = m_poseBufferSize;
    const unsigned int next = static_cast<unsigned int>(m_poseBufferIndex + 1);
    const unsigned int index = next == size ? 0 : next;
    // How many steps back from the newest element each land on a strictly older one (at most
    // size - 1), kept as the ring is written: a walk by age then only compares ages.
    double* const times = poseRing::times(m_poseBuffer, size);
    unsigned int& orderedSteps = poseRing::orderedSteps(m_poseBuffer, size);
    const double predecessorTime = times[index == 0 ? size - 1 : index - 1];
    orderedSteps = predecessorTime < time ? std::min(orderedSteps + 1, size - 1) : 0;
    m_poseBufferIndex = static_cast<int>(index);
    PoseData& element = m_poseBuffer[index];
    element.time = time;
    element.pose = pose;
    times[index] = time;
}

// Walks back from the newest element. An element counts only when the one before it is strictly
// older: the walk ends where the ring was never filled (time -1) or where it wrapped onto the
// newest, so a full ring of N gives at most N - 1. Ages are measured on each element's predecessor:
// it qualifies when that lies at least minAge before the newest time stamp, and the walk ends at the
// first predecessor more than maxAge before it (no bound when minAge >= maxAge). The step bound
// is a guard: the ring holds finite time stamps only, whose comparisons end every walk before it.
template <typename Visit>
unsigned int TrackerTarget::walkPoseBuffer(double minAge, double maxAge, unsigned int maxCount, Visit visit) const
{
    const PoseData* const ring = m_poseBuffer;
    if (!ring || m_poseBufferIndex < 0)
        return 0;
    const double* const times = poseRing::times(ring, m_poseBufferSize);
    const unsigned int size = m_poseBufferSize;
    const unsigned int limit = maxCount < size ? maxCount : size;
    if (limit == 0)
        return 0;
    const bool bounded = minAge < maxAge;
    const unsigned int last = size - 1;
    unsigned int current = static_cast<unsigned int>(m_poseBufferIndex);
    const double newest = times[current];
    // The time of the element the walk is on, carried from one step to the next.
    double currentTime = newest;
    unsigned int visited = 0;
    // One step back onto previous; false ends the walk.
    const auto step = [&](unsigned int previous)
    {
        const double previousTime = times[previous];
        if (previousTime >= currentTime)
            return false;
        const double age = newest - previousTime;
        if (bounded && age > maxAge)
            return false;
        // Most steps of a walk by age pass elements too young to count: laid out as the fall-through.
        if (__builtin_expect(age >= minAge, 0))
        {
            visit(ring[current]);
            if (++visited == limit)
                return false;
        }
        current = previous;
        currentTime = previousTime;
        return true;
    };
    // At most size - 1 steps, in straight runs down to element 0 and on from the last element, so
    // that a step need not ask whether it wraps.
    unsigned int steps = last;
    while (steps > 0)
    {
        const unsigned int run = current < steps ? current : steps;
        for (unsigned int n = 0; n < run; ++n)
            if (!step(current - 1))
                return visited;
        steps -= run;
        if (steps == 0 || !step(last))
            return visited;
        --steps;
    }
    return visited;
}

int TrackerTarget::getPoseBuffer(unsigned int maxCount, PoseData* out)
{
    const SnapshotLock hold(*this);
    if (!out)
        return 0;
    int written = 0;
    walkPoseBuffer(0.0, 0.0, maxCount, [&](const PoseData& element) { out[written++] = element; });
    return written;
}

int TrackerTarget::getPoseBufferRange(double minAge, double maxAge, unsigned int maxCount, PoseData* out)
{
    const SnapshotLock hold(*this);
    if (!out)
        return 0;
    int written = 0;
    walkPoseBuffer(minAge, maxAge, maxCount, [&](const PoseData& element) { out[written++] = element; });
    return written;
}

[[gnu::always_inline]] inline bool TrackerTarget::copyBufferedPose(double minAge, double maxAge,
                                                                   common::Matrix4& pose) const
{
    if (!m_poseBuffer || m_poseBufferIndex < 0)
        return false;
    const int index =
        firstByAgeOrdered(poseRing::times(m_poseBuffer, m_poseBufferSize), m_poseBufferSize, m_poseBufferIndex,
                          poseRing::orderedSteps(m_poseBuffer, m_poseBufferSize), minAge, maxAge);
    if (index < 0)
        return false;
    // Only the pose is copied, straight from the ring.
    pose = m_poseBuffer[index].pose;
    return true;
}

// On a cache line of its own: the walk's short loop then lies at the same place in the instruction
// cache whatever is compiled before it (where it straddled two lines a lookup took a tenth longer).
[[gnu::aligned(64)]] bool TrackerTarget::getBufferedPose(double minAge, double maxAge, common::Matrix4& pose)
{
    // Until a capture thread starts, nothing else writes the ring: the walk needs no lock, and so
    // this call needs no frame of its own (the common case of a frame's read). Only whether a
    // snapshot exists is asked here; the lock asks whether it is active.
    if (m_snapshot.load(std::memory_order_acquire))
        return getBufferedPoseLocked(minAge, maxAge, pose);
    return copyBufferedPose(minAge, maxAge, pose);
}

[[gnu::noinline]] bool TrackerTarget::getBufferedPoseLocked(double minAge, double maxAge, common::Matrix4& pose)
{
    const SnapshotLock hold(*this);
    return copyBufferedPose(minAge, maxAge, pose);
}

namespace
{

// The translation of a buffered pose, in double.
void positionOf(const common::Matrix4& pose, double position[3])
{
    for (int axis = 0; axis < 3; ++axis)
        position[axis] = pose.m[axis][3];
}

} // namespace

bool TrackerTarget::getInterpolatedPose(double age, common::Matrix4& pose)
{
    const SnapshotLock hold(*this);
    if (!(age >= 0.0) || !std::isfinite(age))
        return false;
    // The first element whose predecessor lies at least age before the newest time stamp: the
    // moment lies between that predecessor and it.
    const PoseData* newer = nullptr;
    walkPoseBuffer(age, age, 1, [&](const PoseData& element) { newer = &element; });
    if (!newer)
        return false;
    const double moment = m_poseBuffer[m_poseBufferIndex].time - age;
    if (moment >= newer->time)
    {
        pose = newer->pose;
        return true;
    }
    const unsigned int last = m_poseBufferSize - 1;
    const unsigned int index = static_cast<unsigned int>(newer - m_poseBuffer);
    const unsigned int olderIndex = index == 0 ? last : index - 1;
    const PoseData* older = &m_poseBuffer[olderIndex];
    // The older pose must be one the walk delivers too: strictly newer than the element before it,
    // so neither a never-filled element nor the oldest of a full ring (which follows the newest).
    if (!(m_poseBuffer[olderIndex == 0 ? last : olderIndex - 1].time < older->time))
        return false;
    if (moment == older->time)
    {
        pose = older->pose;
        return true;
    }
    const double t = (moment - older->time) / (newer->time - older->time);
    double a[3], b[3], position[3];
    positionOf(older->pose, a);
    positionOf(newer->pose, b);
    for (int axis = 0; axis < 3; ++axis)
        position[axis] = a[axis] + t * (b[axis] - a[axis]);
    double qa[4], qb[4], orientation[4];
    rotation::quaternionFromMatrix(older->pose, qa);
    rotation::quaternionFromMatrix(newer->pose, qb);
    rotation::slerp(qa, qb, t, orientation);
    rotation::rigidMatrix(orientation, position, pose);
    return true;
}

bool TrackerTarget::getPredictedPose(double ahead, common::Matrix4& pose)
{
    const SnapshotLock hold(*this);
    if (!(ahead >= 0.0) || !std::isfinite(ahead))
        return false;
    const PoseData* newest[2] = {nullptr, nullptr};
    unsigned int found = 0;
    walkPoseBuffer(0.0, 0.0, 2, [&](const PoseData& element) { newest[found++] = &element; });
    if (found < 2)
        return false;
    const PoseData& b = *newest[0];
    const PoseData& a = *newest[1];
    if (ahead == 0.0)
    {
        pose = b.pose;
        return true;
    }
    const double h = ahead < MAX_PREDICTION_TIME ? ahead : MAX_PREDICTION_TIME;
    const double dt = b.time - a.time;
    double pa[3], pb[3], position[3];
    positionOf(a.pose, pa);
    positionOf(b.pose, pb);
    for (int axis = 0; axis < 3; ++axis)
        position[axis] = pb[axis] + (pb[axis] - pa[axis]) / dt * h;
    double qa[4], qb[4], velocity[3], orientation[4];
    rotation::quaternionFromMatrix(a.pose, qa);
    rotation::quaternionFromMatrix(b.pose, qb);
    rotation::angularVelocity(qa, qb, dt, velocity);
    for (double& component : velocity)
        component *= h;
    rotation::turnBy(qb, velocity, orientation);
    rotation::rigidMatrix(orientation, position, pose);
    return true;
}

} // namespace holvek::tracker
