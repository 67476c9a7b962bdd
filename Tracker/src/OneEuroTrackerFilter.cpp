#include "holvek/tracker/OneEuroTrackerFilter.h"

#include "RotationMath.h"

#include <cmath>

namespace holvek::tracker
{

using common::Matrix4;

const float OneEuroTrackerFilter::DEFAULT_MIN_CUTOFF = 1.0f;
const float OneEuroTrackerFilter::DEFAULT_BETA = 40.0f;
const float OneEuroTrackerFilter::DEFAULT_DERIVATIVE_CUTOFF = 1.0f;

namespace
{

// Zero is refused because a cutoff of 0 gives a smoothing factor of 0, which would freeze the
// filtered value.
bool isPositiveFinite(float value)
{
    return std::isfinite(value) && value > 0.0f;
}

} // namespace

OneEuroTrackerFilter::OneEuroTrackerFilter()
    : m_minCutoff(DEFAULT_MIN_CUTOFF), m_beta(DEFAULT_BETA), m_derivativeCutoff(DEFAULT_DERIVATIVE_CUTOFF),
      m_speedSource(SPEED_FROM_FILTERED_VALUE), m_hasSample(false), m_previousTime(0.0), m_rawPosition{}, m_position{},
      m_positionSpeed{}, m_rawOrientation{1.0, 0.0, 0.0, 0.0}, m_orientation{1.0, 0.0, 0.0, 0.0}, m_angularVelocity{}
{
    setEnabled(true);
}

OneEuroTrackerFilter::~OneEuroTrackerFilter() = default;

bool OneEuroTrackerFilter::setMinCutoff(float hertz)
{
    if (!isPositiveFinite(hertz))
        return false;
    m_minCutoff = hertz;
    return true;
}

float OneEuroTrackerFilter::getMinCutoff() const
{
    return m_minCutoff;
}

bool OneEuroTrackerFilter::setBeta(float beta)
{
    // Zero is allowed here: the cutoff then stays at the minimum whatever the speed.
    if (!std::isfinite(beta) || beta < 0.0f)
        return false;
    m_beta = beta;
    return true;
}

float OneEuroTrackerFilter::getBeta() const
{
    return m_beta;
}

bool OneEuroTrackerFilter::setDerivativeCutoff(float hertz)
{
    if (!isPositiveFinite(hertz))
        return false;
    m_derivativeCutoff = hertz;
    return true;
}

float OneEuroTrackerFilter::getDerivativeCutoff() const
{
    return m_derivativeCutoff;
}

bool OneEuroTrackerFilter::setSpeedSource(SpeedSource source)
{
    if (source != SPEED_FROM_FILTERED_VALUE && source != SPEED_FROM_RAW_SAMPLE)
        return false;
    m_speedSource = source;
    return true;
}

OneEuroTrackerFilter::SpeedSource OneEuroTrackerFilter::getSpeedSource() const
{
    return m_speedSource;
}

void OneEuroTrackerFilter::reset()
{
    // Clearing the flag is enough, since start overwrites all of the motion state with the next
    // pose. The tuning values stay.
    m_hasSample = false;
}

void OneEuroTrackerFilter::start(const Matrix4& in, double time)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        m_rawPosition[axis] = m_position[axis] = in.m[axis][3];
        m_positionSpeed[axis] = 0.0;
        m_angularVelocity[axis] = 0.0;
    }
    rotation::quaternionFromMatrix(in, m_rawOrientation);
    for (int i = 0; i < 4; ++i)
        m_orientation[i] = m_rawOrientation[i];
    m_previousTime = time;
    m_hasSample = true;
}

void OneEuroTrackerFilter::filterPoseAt(const Matrix4& in, double time, Matrix4& out)
{
    // TrackerFilter's flag, without a virtual call on every pose.
    if (!TrackerFilter::isEnabled())
    {
        out = in;
        return;
    }
    const double dt = time - m_previousTime;
    if (!m_hasSample || !(dt <= RESTART_GAP))
    {
        start(in, time);
        out = in;
        return;
    }
    if (!(dt > 0.0))
    {
        writeOutput(out);
        return;
    }
    m_previousTime = time;
    // Speeds as the authors' reference takes them: differences times the rate 1 / dt.
    const double rate = 1.0 / dt;
    const double derivativeAlpha = rotation::smoothingFactor(m_derivativeCutoff, dt);
    const bool fromRaw = m_speedSource == SPEED_FROM_RAW_SAMPLE;
    // The state in locals while it is worked on, written back once: no store and reload between
    // the steps of one pose.
    const double minCutoff = m_minCutoff, beta = m_beta;

    double orientation[4], before[4], sample[4];
    for (int i = 0; i < 4; ++i)
    {
        orientation[i] = m_orientation[i];
        before[i] = fromRaw ? m_rawOrientation[i] : orientation[i];
    }
    rotation::quaternionFromMatrix(in, sample);
    rotation::alignHemisphere(sample, before);
    // The rotation vector of the turn, each component taken as it is used (so that it stays in a
    // register on its way into the smoothing).
    double turn[4];
    const double turnScale = rotation::shorterTurn(before, sample, turn);
    double speedSquared = 0.0;
    for (int i = 0; i < 3; ++i)
    {
        const double rotationComponent = turn[i + 1] * turnScale;
        const double smoothed =
            m_angularVelocity[i] + derivativeAlpha * (rotationComponent * rate - m_angularVelocity[i]);
        m_angularVelocity[i] = smoothed;
        speedSquared += smoothed * smoothed;
    }
    const double cutoff = minCutoff + beta * std::sqrt(speedSquared);
    // The position between the rotation's speed and its interpolation: the rotation is the longer
    // chain of dependent steps, so it is issued first and the position fills the wait for its
    // square root.
    double position[3], sampledPosition[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        const double measured = in.m[axis][3];
        const double filtered = m_position[axis];
        const double speed = (measured - (fromRaw ? m_rawPosition[axis] : filtered)) * rate;
        const double smoothed = m_positionSpeed[axis] + derivativeAlpha * (speed - m_positionSpeed[axis]);
        m_positionSpeed[axis] = smoothed;
        const double axisCutoff = minCutoff + beta * std::fabs(smoothed);
        position[axis] = filtered + rotation::smoothingFactor(axisCutoff, dt) * (measured - filtered);
        sampledPosition[axis] = measured;
    }
    rotation::slerp(orientation, sample, rotation::smoothingFactor(cutoff, dt), orientation);

    for (int i = 0; i < 3; ++i)
    {
        m_position[i] = position[i];
        m_rawPosition[i] = sampledPosition[i];
    }
    for (int i = 0; i < 4; ++i)
    {
        m_orientation[i] = orientation[i];
        m_rawOrientation[i] = sample[i];
    }
    writeOutput(out);
}

void OneEuroTrackerFilter::writeOutput(Matrix4& out) const
{
    rotation::rigidMatrix(m_orientation, m_position, out);
}

} // namespace holvek::tracker
