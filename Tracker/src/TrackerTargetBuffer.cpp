// The pose ring of TrackerTarget: buffering and the walks back in time.
#include "holvek/tracker/TrackerTarget.h"

#include <new>

namespace holvek::tracker
{

const unsigned int TrackerTarget::DEFAULT_POSE_BUFFER_SIZE;

bool TrackerTarget::isPoseBufferingEnabled() const
{
    return m_isPoseBufferingEnabled;
}

void TrackerTarget::setPoseBufferingEnabled(bool enabled)
{
    if (enabled && !m_poseBuffer)
    {
        m_poseBuffer = new (std::nothrow) PoseData[m_poseBufferSize];
        // Out of memory buffering stays off rather than writing into no ring.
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
    PoseData* buffer = new (std::nothrow) PoseData[size];
    if (!buffer)
        return;
    delete[] m_poseBuffer;
    m_poseBuffer = buffer;
    m_poseBufferSize = size;
    m_poseBufferIndex = -1;
}

unsigned int TrackerTarget::previousIndex(unsigned int index) const
{
    return (index + m_poseBufferSize - 1) % m_poseBufferSize;
}

void TrackerTarget::bufferPose(double time)
{
    if (!m_poseBuffer)
        return;
    m_poseBufferIndex = static_cast<int>((static_cast<unsigned int>(m_poseBufferIndex + 1)) % m_poseBufferSize);
    PoseData& element = m_poseBuffer[m_poseBufferIndex];
    element.time = time;
    getPose(element.pose);
}

int TrackerTarget::getPoseBuffer(unsigned int maxCount, PoseData* out)
{
    return getPoseBufferRange(0.0, 0.0, maxCount, out);
}

int TrackerTarget::getPoseBufferRange(double minAge, double maxAge, unsigned int maxCount, PoseData* out)
{
    if (!m_poseBuffer || m_poseBufferIndex < 0 || !out)
        return 0;
    const unsigned int limit = maxCount < m_poseBufferSize ? maxCount : m_poseBufferSize;
    if (limit == 0)
        return 0;
    const bool bounded = minAge < maxAge;
    unsigned int current = static_cast<unsigned int>(m_poseBufferIndex);
    const double newest = m_poseBuffer[current].time;
    unsigned int written = 0;
    // An element counts only when the one before it is strictly older: the walk ends where the ring
    // was never filled (time -1) or where it wrapped onto the newest. The step bound only matters
    // for time stamps that do not compare (NaN from a plug-in).
    for (unsigned int step = 1; step < m_poseBufferSize; ++step)
    {
        const unsigned int previous = previousIndex(current);
        const double previousTime = m_poseBuffer[previous].time;
        if (previousTime >= m_poseBuffer[current].time)
            break;
        const double age = newest - previousTime;
        if (bounded && age > maxAge)
            break;
        if (age >= minAge)
        {
            out[written++] = m_poseBuffer[current];
            if (written == limit)
                break;
        }
        current = previous;
    }
    return static_cast<int>(written);
}

bool TrackerTarget::getBufferedPose(double minAge, double maxAge, common::Matrix4& pose)
{
    PoseData element;
    if (getPoseBufferRange(minAge, maxAge, 1, &element) != 1)
        return false;
    pose = element.pose;
    return true;
}

} // namespace holvek::tracker
