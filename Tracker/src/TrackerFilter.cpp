#include "holvek/tracker/TrackerFilter.h"

#include "holvek/common/Matrix3.h"
#include "holvek/common/Quaternion.h"
#include "holvek/common/Vector3.h"

namespace holvek::tracker
{

using common::Matrix3;
using common::Matrix4;
using common::Quaternion;
using common::Transform;
using common::Vector3;

namespace
{

// Two filtered poses further apart than this do not belong to one stretch of motion.
const double MAX_SAMPLE_GAP = 0.2;

int previousSample(int index)
{
    return (index + TrackerFilter::POSE_BUFFER_SIZE - 1) % TrackerFilter::POSE_BUFFER_SIZE;
}

} // namespace

// Defined here, so that it has an address (exported) for code that binds it by reference.
const int TrackerFilter::POSE_BUFFER_SIZE;

TrackerFilter::TrackerFilter()
    : m_isEnabled(false), m_index(0), m_threshold(0.05f), m_level(0.25f), m_startRate(1.0f), m_stopRate(0.7f),
      m_thresholdValue(m_threshold), m_startRateValue(m_startRate), m_stopRateValue(m_stopRate), m_minInterval(0.0),
      m_maxInterval(m_level), m_interval(0.0)
{
    for (Sample& sample : m_samples)
    {
        sample.pose.setPosition(Vector3::ZERO());
        sample.pose.setOrientation(Quaternion::ZERO());
        sample.time = -1.0;
    }
    m_timer.start();
}

TrackerFilter::~TrackerFilter() = default;

void TrackerFilter::setEnabled(bool enabled)
{
    m_isEnabled = enabled;
}

bool TrackerFilter::isEnabled()
{
    return m_isEnabled;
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
    // The timer runs from construction on: stop reads the total, start continues it.
    const double now = m_timer.stop();
    m_timer.start();

    Matrix3 rotation;
    in.extract3x3Matrix(rotation);
    Transform sample;
    sample.setPosition(in.getTrans());
    sample.setOrientation(Quaternion(rotation));
    insertPose(sample, now);
    updateIntervalForAverage();

    const double cutoff = now - m_interval > 0.0 ? now - m_interval : 0.0;
    // The window: the newest sample and those before it back to the cutoff. The ring is in time
    // order back from the newest (the timer never goes back, unfilled samples are at -1), so the
    // number of steps back that stay at or after the cutoff is found by bisection, at most 255.
    int inside = 0;                 // steps back known to be inside
    int outside = POSE_BUFFER_SIZE; // steps back known to be outside (256 would be the newest again)
    while (outside - inside > 1)
    {
        const int middle = (inside + outside) / 2;
        if (m_samples[(m_index + POSE_BUFFER_SIZE - middle) % POSE_BUFFER_SIZE].time >= cutoff)
            inside = middle;
        else
            outside = middle;
    }
    const int count = inside + 1;
    const int first = (m_index + POSE_BUFFER_SIZE - inside) % POSE_BUFFER_SIZE;
    if (count == 1)
    {
        out = in;
        return;
    }

    // q and -q are one rotation, and the matrix-to-quaternion conversion picks either depending on
    // which branch it takes; summed unaligned they cancel. Each sample is turned onto the hemisphere
    // of the newest, which changes nothing while no sign differs.
    const Quaternion& newest = m_samples[m_index].pose.getOrientation();
    // Summed in time order, as Vector3 and Quaternion additions would; a sample on the other
    // hemisphere is added negated (the factor -1 is exact).
    float px = 0.0f, py = 0.0f, pz = 0.0f;
    float qw = 0.0f, qx = 0.0f, qy = 0.0f, qz = 0.0f;
    for (int i = 0, index = first; i < count; ++i, index = (index + 1) % POSE_BUFFER_SIZE)
    {
        const Transform& pose = m_samples[index].pose;
        const Vector3& p = pose.getPosition();
        px += p.x;
        py += p.y;
        pz += p.z;
        const Quaternion& q = pose.getOrientation();
        const float sign = q.Dot(newest) < 0.0f ? -1.0f : 1.0f;
        qw += sign * q.w;
        qx += sign * q.x;
        qy += sign * q.y;
        qz += sign * q.z;
    }
    Quaternion orientation(qw, qx, qy, qz);
    orientation.normalise();
    out.makeTransform(Vector3(px, py, pz) / static_cast<float>(count), Vector3::UNIT_SCALE(), orientation);
}

void TrackerFilter::insertPose(const Transform& pose, double time)
{
    m_index = (m_index + 1) % POSE_BUFFER_SIZE;
    m_samples[m_index].pose = pose;
    m_samples[m_index].time = time;
}

void TrackerFilter::updateIntervalForAverage()
{
    const Sample& newest = m_samples[m_index];
    const Sample& previous = m_samples[previousSample(m_index)];
    const double dt = newest.time - previous.time;
    if (dt <= 0.0 || dt > MAX_SAMPLE_GAP)
    {
        m_interval = m_minInterval;
        return;
    }
    const double speed = (newest.pose.getPosition() - previous.pose.getPosition()).length() / dt;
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
