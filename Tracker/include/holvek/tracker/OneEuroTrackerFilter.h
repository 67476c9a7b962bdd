#pragma once

#include "holvek/common/Matrix4.h"
#include "holvek/tracker/TrackerExport.h"
#include "holvek/tracker/TrackerFilter.h"

namespace holvek::tracker
{

/// The 1€ filter (Casiez, Roussel and Vogel, CHI 2012): a first-order low-pass filter whose cutoff
/// rises with the speed of the signal, so a still head is steady and a moving one is followed with
/// little lag. Hand it to a target with TrackerTarget::setTrackerFilter, or name it in the settings
/// file (`<Filter type="OneEuro"/>` in a device's Target). It replaces the adaptive averaging of
/// TrackerFilter: of TrackerFilter's settings it reads only the enabled flag; the threshold, the
/// level and the two rates keep what is set but are not read. It shares TrackerFilter's clock,
/// RESTART_GAP and filterPose, and overrides filterPoseAt.
///
/// For a sample x at time t, dt = t - t_prev after the previous sample:
///
///     alpha(fc) = 1 / (1 + tau / dt),  tau = 1 / (2 pi fc)
///     dx  = (x - x^_prev) / dt                              the speed from the previous filtered value
///     dx^ = dx^_prev + alpha(derivativeCutoff) (dx - dx^_prev)    the smoothed speed, 0 at the start
///     fc  = minCutoff + beta |dx^|
///     x^  = x^_prev + alpha(fc) (x - x^_prev)
///
/// This is the form of the authors' reference implementation since 2023. The older form took the
/// speed from the previous raw sample, dx = (x - x_prev) / dt; SPEED_FROM_RAW_SAMPLE keeps it (it
/// lags a little more after a fast move).
///
/// The position is filtered per axis (x, y, z each with its own speed). The orientation is filtered
/// on the quaternion: its speed is the angular velocity vector from the previous filtered (or raw)
/// orientation to the new one (rad/s), smoothed per component, and |dx^| is its length; x^ moves
/// towards the new orientation by Slerp with alpha(fc). Orientations are taken on one hemisphere
/// (q and -q are the same rotation). The output is the rigid transform of the filtered position and
/// orientation; any scale or shear of the input is dropped.
///
/// Units: the cutoffs are in Hz; beta is in Hz per unit of speed, so it depends on the unit of the
/// poses. The kit's poses are in metres: beta is per metre per second (and per radian per second
/// for turns). The kit's 40 equals 0.4 for the same head tracked in centimetres.
///
/// The first sample, and the first after a pause of more than RESTART_GAP seconds, pass through
/// unchanged and start the filter afresh. A sample not later than the previous one changes nothing
/// and gives the last output again. Filtering allocates nothing.
///
/// Thread safety: as TrackerFilter: single-thread, fed on the thread that captures.
class HV_TRACKER_API OneEuroTrackerFilter : public TrackerFilter
{
public:
    /// Defaults for a head tracked in metres by a webcam tracker (about 1 mm and 0.15 degrees of
    /// noise at 60 Hz): jitter about 3.5 times lower than unfiltered while still, about 15 ms of lag
    /// in fast moves and under 0.1 s in slow drift. The table of `make bench` shows what they give
    /// and `HolvekFilterQuality --sweep` what other values would.
    static const float DEFAULT_MIN_CUTOFF;        ///< 1 Hz
    static const float DEFAULT_BETA;              ///< 40 Hz per (m/s), and per (rad/s) for turns
    static const float DEFAULT_DERIVATIVE_CUTOFF; ///< 1 Hz

    /// Where the speed is measured from.
    enum SpeedSource : int
    {
        SPEED_FROM_FILTERED_VALUE = 0, ///< the authors' current form, the default
        SPEED_FROM_RAW_SAMPLE = 1      ///< the older form
    };

    /// Enabled, unlike the target's own TrackerFilter: creating one is the decision to filter. The
    /// filter's clock starts here.
    OneEuroTrackerFilter();
    /// Runs when the last reference goes.
    ~OneEuroTrackerFilter() override;

    /// The cutoff in Hz at rest; refused (false, nothing changes) unless finite and above 0.
    ///@{
    bool setMinCutoff(float hertz);
    float getMinCutoff() const;
    ///@}

    /// How fast the cutoff rises with speed; refused unless finite and at least 0.
    ///@{
    bool setBeta(float beta);
    float getBeta() const;
    ///@}

    /// The cutoff in Hz of the speed's own low-pass; refused unless finite and above 0.
    ///@{
    bool setDerivativeCutoff(float hertz);
    float getDerivativeCutoff() const;
    ///@}

    /// Where the speed is measured from; refused (false, nothing changes) for a value outside
    /// SpeedSource.
    ///@{
    bool setSpeedSource(SpeedSource source);
    SpeedSource getSpeedSource() const;
    ///@}

    /// Forgets the filtered state: the next sample passes through unchanged.
    void reset();

    /// filterPose (TrackerFilter's) times the pose by the filter's clock and comes here.
    void filterPoseAt(const common::Matrix4& in, double time, common::Matrix4& out) override;

private:
    void start(const common::Matrix4& in, double time);
    void writeOutput(common::Matrix4& out) const;

    float m_minCutoff;
    float m_beta;
    float m_derivativeCutoff;
    SpeedSource m_speedSource;
    bool m_hasSample;
    double m_previousTime;
    double m_rawPosition[3];
    double m_position[3];
    double m_positionSpeed[3];
    double m_rawOrientation[4]; // w, x, y, z
    double m_orientation[4];
    double m_angularVelocity[3];
};

} // namespace holvek::tracker
