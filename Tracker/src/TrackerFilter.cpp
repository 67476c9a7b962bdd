#include "holvek/tracker/TrackerFilter.h"

#include "holvek/common/Matrix3.h"
#include "holvek/common/Quaternion.h"
#include "holvek/common/Vector3.h"

namespace holvek::tracker
{

using common::Matrix3;
using common::Matrix4;
using common::Quaternion;
using common::Vector3;

namespace
{

int previousSample(int index)
{
    return (index + TrackerFilter::POSE_BUFFER_SIZE - 1) % TrackerFilter::POSE_BUFFER_SIZE;
}

} // namespace

// Defined here, so that it has an address (exported) for code that binds it by reference.
const int TrackerFilter::POSE_BUFFER_SIZE;
// Two filtered poses further apart than this do not belong to one stretch of motion.
const double TrackerFilter::RESTART_GAP = 0.2;

TrackerFilter::TrackerFilter()
    : m_isEnabled(false), m_index(0), m_threshold(0.05f), m_level(0.25f), m_startRate(1.0f), m_stopRate(0.7f),
      m_thresholdValue(m_threshold), m_startRateValue(m_startRate), m_stopRateValue(m_stopRate), m_minInterval(0.0),
      m_maxInterval(m_level), m_interval(0.0), m_secondsPerTick(0.0)
{
    for (int i = 0; i < POSE_BUFFER_SIZE; ++i)
    {
        m_samples[i].position = Vector3::ZERO();
        m_samples[i].orientation = Quaternion::ZERO();
        m_sampleTimes[i] = -1.0;
    }
    const std::int64_t frequency = m_timer.getFrequencyTicksPerSecond();
    m_secondsPerTick = frequency > 0 ? 1.0 / static_cast<double>(frequency) : 0.0;
    m_timer.start();
}

TrackerFilter::~TrackerFilter() = default;

void TrackerFilter::setEnabled(bool enabled)
{
    m_isEnabled = enabled;
}

void TrackerFilter::setThreshold(float threshold)
{
    m_threshold = threshold;
    m_thresholdValue = threshold;
}

float TrackerFilter::getThreshold() const
{
    return m_threshold;
}

void TrackerFilter::setLevel(float level)
{
    m_level = level;
    m_maxInterval = level;
    m_minInterval = 0.0;
    m_interval = 0.0;
}

float TrackerFilter::getLevel() const
{
    return m_level;
}

void TrackerFilter::setStartRate(float rate)
{
    m_startRate = rate;
    m_startRateValue = rate;
}

float TrackerFilter::getStartRate() const
{
    return m_startRate;
}

void TrackerFilter::setStopRate(float rate)
{
    m_stopRate = rate;
    m_stopRateValue = rate;
}

float TrackerFilter::getStopRate() const
{
    return m_stopRate;
}

void TrackerFilter::filterPose(const Matrix4& in, Matrix4& out)
{
    if (!m_isEnabled)
    {
        out = in;
        return;
    }
    // The timer runs from construction on and is never stopped: one reading is the sample's time
    // (in seconds by a multiplication, which is off the timer's own division by a unit in the last
    // place at most; only differences of these times are used).
    filterPoseAt(in, static_cast<double>(m_timer.getRawElapsedTicks()) * m_secondsPerTick, out);
}

void TrackerFilter::filterPoseAt(const Matrix4& in, double time, Matrix4& out)
{
    if (!m_isEnabled)
    {
        out = in;
        return;
    }
    Matrix3 rotation;
    in.extract3x3Matrix(rotation);
    insertPose(in.getTrans(), Quaternion(rotation), time);
    updateIntervalForAverage();

    const double cutoff = time - m_interval > 0.0 ? time - m_interval : 0.0;
    // The window: the newest sample and those before it back to the cutoff. The ring is in time
    // order back from the newest (times never go back, unfilled samples are at -1), so the number
    // of steps back that stay at or after the cutoff is found by bisection, at most 255.
    int inside = 0;                 // steps back known to be inside
    int outside = POSE_BUFFER_SIZE; // steps back known to be outside (256 would be the newest again)
    while (outside - inside > 1)
    {
        const int middle = (inside + outside) / 2;
        if (m_sampleTimes[(m_index + POSE_BUFFER_SIZE - middle) % POSE_BUFFER_SIZE] >= cutoff)
            inside = middle;
        else
            outside = middle;
    }
    if (inside == 0)
    {
        out = in;
        return;
    }
    const int count = inside + 1;
    const int first = (m_index + POSE_BUFFER_SIZE - inside) % POSE_BUFFER_SIZE;

    // q and -q are one rotation, and the matrix-to-quaternion conversion picks either depending on
    // which branch it takes; summed unaligned they cancel. Each sample is turned onto the hemisphere
    // of the newest, which changes nothing while no sign differs.
    const Quaternion newest = m_samples[m_index].orientation;
    // Summed in time order, as Vector3 and Quaternion additions would; a sample on the other
    // hemisphere is added negated (the factor -1 is exact). The ring is walked in at most two
    // straight runs, so the loop needs no wrap per sample.
    float px = 0.0f, py = 0.0f, pz = 0.0f;
    float qw = 0.0f, qx = 0.0f, qy = 0.0f, qz = 0.0f;
    const auto sum = [&](int begin, int end)
    {
        for (int index = begin; index < end; ++index)
        {
            const Sample& sample = m_samples[index];
            px += sample.position.x;
            py += sample.position.y;
            pz += sample.position.z;
            const Quaternion& q = sample.orientation;
            const float sign = q.Dot(newest) < 0.0f ? -1.0f : 1.0f;
            qw += sign * q.w;
            qx += sign * q.x;
            qy += sign * q.y;
            qz += sign * q.z;
        }
    };
    if (first <= m_index)
        sum(first, m_index + 1);
    else
    {
        sum(first, POSE_BUFFER_SIZE);
        sum(0, m_index + 1);
    }
    Quaternion orientation(qw, qx, qy, qz);
    orientation.normalise();
    out.makeTransform(Vector3(px, py, pz) / static_cast<float>(count), Vector3::UNIT_SCALE(), orientation);
}

void TrackerFilter::insertPose(const Vector3& position, const Quaternion& orientation, double time)
{
    m_index = (m_index + 1) % POSE_BUFFER_SIZE;
    m_samples[m_index].position = position;
    m_samples[m_index].orientation = orientation;
    m_sampleTimes[m_index] = time;
}

void TrackerFilter::updateIntervalForAverage()
{
    const int previous = previousSample(m_index);
    const double dt = m_sampleTimes[m_index] - m_sampleTimes[previous];
    if (dt <= 0.0 || dt > RESTART_GAP)
    {
        m_interval = m_minInterval;
        return;
    }
    const double speed = (m_samples[m_index].position - m_samples[previous].position).length() / dt;
    if (speed < m_thresholdValue)
        m_interval += dt * m_startRateValue;
    else
        m_interval -= m_stopRateValue;
    if (m_interval > m_maxInterval)
        m_interval = m_maxInterval;
    else if (m_interval < m_minInterval)
        m_interval = m_minInterval;
}

} // namespace holvek::tracker
