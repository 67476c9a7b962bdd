#pragma once

#include "holvek/common/Matrix4.h"
#include "holvek/common/ReferenceObject.h"
#include "holvek/common/Timer.h"
#include "holvek/common/Transform.h"
#include "holvek/tracker/TrackerExport.h"

namespace holvek::tracker
{

// Smooths the raw poses of one tracker target by averaging the poses of a recent time window. The
// window grows while the target moves slower than the threshold speed (by start rate seconds per
// second of stillness, up to the level) and shrinks by the stop rate with every sample while it
// moves faster, so a still target is steady and a moving one is followed without lag. A gap of
// more than 0.2 s between two filtered poses starts the window again.
//
// Every TrackerTarget creates one, disabled. All operations are virtual, so an application can
// hand a target a filter class of its own (TrackerTarget::setTrackerFilter). The sample ring is a
// fixed array inside the object: filtering allocates nothing. Create with new; the creator holds
// the first reference.
//
// Thread safety: single-thread; it is fed by its target's getPose (with the system's capture
// thread: on that thread), so change its settings only while no capture thread runs.
class HV_TRACKER_API TrackerFilter : public common::ReferenceObject
{
public:
    // The samples the window can hold at most.
    static const int POSE_BUFFER_SIZE = 256;

    // Disabled; threshold 0.05 units per second, level 0.25 s, start rate 1, stop rate 0.7 s per
    // sample. The filter's clock starts here.
    TrackerFilter();
    ~TrackerFilter() override;

    // A disabled filter copies its input and takes no sample.
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled();
    // The speed, in the pose's position units per second, below which the target counts as still.
    virtual void setThreshold(float threshold);
    virtual float getThreshold() const;
    // The longest window in seconds. Setting it also starts the window again from nothing.
    virtual void setLevel(float level);
    virtual float getLevel() const;
    // Seconds of window gained per second of stillness.
    virtual void setStartRate(float rate);
    virtual float getStartRate() const;
    // Seconds of window lost per sample while moving.
    virtual void setStopRate(float rate);
    virtual float getStopRate() const;

    // out is in averaged over the window: the mean position and the normalised sum of the
    // orientations (each first turned onto the hemisphere of the newest one, since q and -q are the
    // same rotation), as the rigid transform Matrix4::makeTransform(position, unit scale,
    // orientation); any scale or shear of in is dropped. While the window holds only the newest
    // sample out is in unchanged. in and out may be the same matrix.
    virtual void filterPose(const common::Matrix4& in, common::Matrix4& out);

private:
    struct Sample
    {
        common::Transform pose;
        double time;
    };

    // Stores the sample as the newest of the ring.
    void insertPose(const common::Transform& pose, double time);
    // Grows, shrinks or restarts m_interval from the two newest samples.
    void updateIntervalForAverage();

    bool m_isEnabled;
    Sample m_samples[POSE_BUFFER_SIZE];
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
};

} // namespace holvek::tracker
