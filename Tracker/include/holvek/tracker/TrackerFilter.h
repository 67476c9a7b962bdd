#pragma once

#include "holvek/common/Matrix4.h"
#include "holvek/common/Quaternion.h"
#include "holvek/common/ReferenceObject.h"
#include "holvek/common/Timer.h"
#include "holvek/common/Vector3.h"
#include "holvek/tracker/TrackerExport.h"

namespace holvek::tracker
{

/// Smooths the raw poses of one tracker target by averaging the poses of a recent time window. The
/// window grows while the target moves slower than the threshold speed (by start rate seconds per
/// second of stillness, up to the level) and shrinks by the stop rate with every sample while it
/// moves faster, so a still target is steady and a moving one is followed without lag. A gap of
/// more than 0.2 s between two filtered poses starts the window again.
///
/// Every TrackerTarget creates one, disabled. All operations are virtual, so an application can
/// hand a target a filter class of its own (TrackerTarget::setTrackerFilter). The sample ring is a
/// fixed array inside the object: filtering allocates nothing. Create with new; the creator holds
/// the first reference.
///
/// What the filters share lives here: the enabled flag (a disabled filter copies its input and
/// reads no clock), the filter's clock that times each pose, the 0.2 s gap after which a filter
/// starts afresh (RESTART_GAP), and filterPose, which takes one clock reading and hands the pose to
/// filterPoseAt. A filter derived from this one (OneEuroTrackerFilter) overrides filterPoseAt.
/// The averaging reads the threshold, the level and the two rates; OneEuroTrackerFilter reads none of
/// them (they keep what is set, unused) but settings of its own.
///
/// Thread safety: single-thread; it is fed by its target's getPose (with the system's capture
/// thread: on that thread), so change its settings only while no capture thread runs.
class HV_TRACKER_API TrackerFilter : public common::ReferenceObject
{
public:
    /// The samples the window can hold at most.
    static const int POSE_BUFFER_SIZE = 256;
    /// Seconds between two filtered poses after which they count as separate stretches of motion:
    /// the averaging window starts from nothing, the 1€ filter afresh.
    static const double RESTART_GAP;

    /// Disabled; threshold 0.05 units per second, level 0.25 s, start rate 1, stop rate 0.7 s per
    /// sample. The filter's clock starts here.
    TrackerFilter();
    /// Runs when the last reference goes.
    ~TrackerFilter() override;

    /// Whether the filter works; a disabled filter copies its input and takes no sample.
    ///@{
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() { return m_isEnabled; }
    ///@}

    /// The speed, in the pose's position units per second, below which the target counts as still.
    ///@{
    virtual void setThreshold(float threshold);
    virtual float getThreshold() const;
    ///@}

    /// The longest window in seconds. Setting it also starts the window again from nothing.
    ///@{
    virtual void setLevel(float level);
    virtual float getLevel() const;
    ///@}

    /// Seconds of window gained per second of stillness.
    ///@{
    virtual void setStartRate(float rate);
    virtual float getStartRate() const;
    ///@}

    /// Seconds of window lost per sample while moving.
    ///@{
    virtual void setStopRate(float rate);
    virtual float getStopRate() const;
    ///@}

    /// Filters in at the time the filter's clock shows now (seconds since construction): one clock
    /// reading, then filterPoseAt. Disabled, out is in and the clock is not read. in and out may be
    /// the same matrix.
    virtual void filterPose(const common::Matrix4& in, common::Matrix4& out);

    /// The same with the sample time given, in seconds on the filter's own time line (poses recorded
    /// with their time stamps, tests that place samples exactly); times must not go back. Mixing it
    /// with filterPose mixes two time lines.
    ///
    /// Averaging: out is in averaged over the window, the samples whose time is at or after
    /// time - window: the mean position and the normalised sum of the orientations (each first
    /// turned onto the hemisphere of the newest one, since q and -q are the same rotation), as the
    /// rigid transform Matrix4::makeTransform(position, unit scale, orientation); any scale or shear
    /// of in is dropped. While the window holds only the newest sample out is in unchanged.
    virtual void filterPoseAt(const common::Matrix4& in, double time, common::Matrix4& out);

private:
    // What the averaging reads of a pose, 28 bytes; the times in an array of their own, which the
    // window search reads alone.
    struct Sample
    {
        common::Vector3 position;
        common::Quaternion orientation;
    };

    // Stores the sample as the newest of the ring.
    void insertPose(const common::Vector3& position, const common::Quaternion& orientation, double time);
    // Grows, shrinks or restarts m_interval from the two newest samples.
    void updateIntervalForAverage();

    bool m_isEnabled;
    Sample m_samples[POSE_BUFFER_SIZE];
    double m_sampleTimes[POSE_BUFFER_SIZE];
    int m_index; // the newest sample
    float m_threshold;
    float m_level;
    float m_startRate;
    float m_stopRate;
    // Working copies in double precision.
    double m_thresholdValue;
    double m_startRateValue;
    double m_stopRateValue;
    double m_minInterval;
    double m_maxInterval;
    double m_interval; // the current window length in seconds
    // Started by the constructor, never reset: the sample times.
    common::Timer m_timer;
    double m_secondsPerTick; // of m_timer
};

} // namespace holvek::tracker
