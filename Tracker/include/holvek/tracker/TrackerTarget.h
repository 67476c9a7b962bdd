#pragma once

#include "holvek/common/Matrix4.h"
#include "holvek/common/ReferenceObject.h"
#include "holvek/tracker/ITrackerCapability.h"
#include "holvek/tracker/MoveEventArgs.h"
#include "holvek/tracker/TrackerExport.h"

#include <atomic>
#include <string>

namespace holvek::tracker
{

class ITrackerPhysicalTarget;
class TrackerCaptureThread;
class TrackerDevice;
class TrackerFilter;
class TrackerTargetSnapshot;

/// One tracked object of a device: the viewer's glasses or a stylus. It turns the raw pose of its
/// plug-in target into a display-space pose, D * P * B with D the device's base transform, P the
/// raw pose (smoothed by the target's filter) and B the target's own base transform; it keeps an
/// optional ring of time-stamped poses that its device fills during captures; and it forwards
/// visibility, capabilities, the initial pose and move events to the plug-in target.
///
/// Create with new; the creator holds the first reference, a device that lists the target one more.
/// The target holds one reference to its filter and none to its device.
///
/// Thread safety: single-thread by default; the application serialises every call (the plug-in is
/// asked on the caller's thread). While its system's capture thread runs
/// (TrackerSystem::startCaptureThread), getPose, getLocalPose, isVisible, isEnabled, the button
/// capability, getInterpolatedPose, getPredictedPose, getPoseBuffer, getPoseBufferRange and
/// getBufferedPose may be called from any thread and read a consistent snapshot of the latest
/// capture; everything else waits until the thread is stopped.
class HV_TRACKER_API TrackerTarget : public common::ReferenceObject
{
public:
    /// The role of a target; the values match the settings' "HEAD", "PRIMARY" and "SECONDARY".
    enum Type : int
    {
        TARGET_TYPE_INVALID = -1,
        TARGET_TYPE_HEAD = 0,
        TARGET_TYPE_PRIMARY = 1,
        TARGET_TYPE_SECONDARY = 2
    };

    /// One element of the pose ring. (The identity is spelled out, here and below, so that a plug-in
    /// can use these records without linking HVCommon.)
    struct PoseData
    {
        /// The device's capture time stamp, seconds.
        double time = -1.0;
        /// The pose as getPose gave it then.
        common::Matrix4 pose{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    };

    /// What a plug-in hands its move handlers, and a handler (MoveEventArgs.h).
    ///@{
    using MoveEventArgs = tracker::MoveEventArgs;
    using MoveEventHandler = tracker::MoveEventHandler;
    ///@}

    /// A null name leaves the name empty. The target starts with its own filter (disabled), identity
    /// transforms, no pose and no pose ring.
    TrackerTarget(const char* name, int id, Type type);
    /// Releases the filter and frees the pose ring.
    ~TrackerTarget() override;

    /// The name the settings give the target.
    const char* getName() const;
    /// The id by which the plug-in device knows the target.
    int getId() const;
    /// The target's role.
    Type getType();
    /// The device the target is on, or null (not a counted reference).
    TrackerDevice* getTrackerDevice() const;

    /// Adds a reference to filter, releases the old one. Null switches filtering off.
    ///@{
    void setTrackerFilter(TrackerFilter* filter);
    TrackerFilter* getTrackerFilter() const;
    ///@}

    /// B, applied first, in the target's own frame (for example from the marker to a stylus tip).
    ///@{
    void setBaseTransform(const common::Matrix4& transform);
    const common::Matrix4& getBaseTransform() const;
    ///@}

    /// Forwarded to the plug-in target; nothing is kept here.
    void setInitialPose(const common::Matrix4& pose);

    /// The raw pose: true with a new pose from the plug-in; otherwise false and the last pose (the
    /// identity before the first one). No filter, no base transforms. A pose with an element that is
    /// not finite is refused as if none had come: the last good one stays (the first refusal of the
    /// target is logged, every one counted).
    bool getLocalPose(common::Matrix4& pose);
    /// The plug-in's poses refused so far because an element was not finite.
    unsigned int getNumRefusedPoses() const;
    /// D * filter(raw) * B. True only when the plug-in delivered a new pose during this call; the
    /// pose is the last one, filtered and composed, when it did not. Before the first pose: false
    /// and the identity, with no transform applied. Every call feeds the filter.
    bool getPose(common::Matrix4& pose);

    /// The plug-in target's answers; false or null without one, and once the device's plug-in
    /// raised an exception (TrackerDevice::hasPluginRaised). A capability is the plug-in's own object: the
    /// application's calls into it go to the plug-in unguarded.
    ///@{
    bool isVisible();
    bool isEnabled();
    ITrackerCapability* getCapability(ITrackerCapability::Type type);
    bool addMoveHandler(const MoveEventHandler& handler);
    bool removeMoveHandler(const MoveEventHandler& handler);
    ///@}

    /// Without a plug-in target these return false and a getter leaves its argument unchanged.
    ///@{
    bool setMoveEventTimeThreshold(float threshold);
    bool getMoveEventTimeThreshold(float& threshold);
    bool setMoveEventDistanceThreshold(float threshold);
    bool getMoveEventDistanceThreshold(float& threshold);
    bool setMoveEventRotationThreshold(float threshold);
    bool getMoveEventRotationThreshold(float& threshold);
    ///@}

    /// The elements of the pose ring that enabling allocates when the target has none yet.
    static const unsigned int DEFAULT_POSE_BUFFER_SIZE = 100;
    /// Whether the device fills the pose ring: every buffer interval (0.01 s of plug-in time) of a
    /// capture, while buffering is enabled.
    bool isPoseBufferingEnabled() const { return m_isPoseBufferingEnabled; }
    /// Enabling allocates the ring when there is none yet; disabling keeps it and its contents.
    void setPoseBufferingEnabled(bool enabled);
    /// A new, empty ring of size elements, also when the size is unchanged. 0 is refused: the ring
    /// stays as it was.
    void resizePoseBuffer(unsigned int size);
    /// Up to maxCount buffered poses, newest first, consecutive in time. An element is delivered only
    /// when its predecessor in the ring is older, so a full ring of N gives at most N - 1.
    /// out has room for maxCount elements. Returns the number written.
    int getPoseBuffer(unsigned int maxCount, PoseData* out);
    /// As getPoseBuffer, by age back from the newest time stamp e, measured on each element's
    /// predecessor p: an element is taken when e - p.time >= minAge, and the walk ends at the first
    /// predecessor with e - p.time > maxAge. With minAge >= maxAge there is no upper bound.
    int getPoseBufferRange(double minAge, double maxAge, unsigned int maxCount, PoseData* out);
    /// The first element getPoseBufferRange(minAge, maxAge, 1) gives: with minAge = maxAge = L the
    /// first pose buffered after the moment L seconds before the newest one (L = 0: the newest).
    /// False, pose untouched, when there is none.
    bool getBufferedPose(double minAge, double maxAge, common::Matrix4& pose);

    /// The pose age seconds before the newest buffered one: between the two buffered poses around
    /// that moment, the position interpolated linearly and the orientation by Slerp (shorter arc),
    /// both by the moment's fraction of the way from the older to the newer. An age that falls on a
    /// buffered time stamp gives that pose unchanged; age 0 gives the newest. False, pose untouched,
    /// for a negative or non-finite age, an empty ring, or a moment before the oldest delivered pose.
    ///
    /// This and getPredictedPose read the elements getPoseBuffer delivers. Ages and look-ahead times
    /// count from the newest buffered time stamp; positions are the translations of the buffered
    /// poses and orientations their rotations, so the results are rigid transforms (any scale in the
    /// base transforms is dropped) unless they are a buffered pose itself.
    bool getInterpolatedPose(double age, common::Matrix4& pose);

    /// The farthest getPredictedPose looks ahead: constant velocity is a fair guess of a head's
    /// motion for a frame or two of display latency, and worse with every further millisecond.
    static const double MAX_PREDICTION_TIME; ///< 0.1 seconds
    /// The pose ahead seconds after the newest buffered one, assuming the linear and angular
    /// velocity between the two newest buffered poses stays constant: the position moves on along
    /// that velocity and the orientation keeps turning about that axis at that rate. ahead is cut to
    /// MAX_PREDICTION_TIME; 0 gives the newest pose unchanged. False, pose untouched, for a negative
    /// or non-finite ahead, or fewer than two delivered poses.
    bool getPredictedPose(double ahead, common::Matrix4& pose);

    TrackerTarget(const TrackerTarget&) = delete;
    TrackerTarget& operator=(const TrackerTarget&) = delete;

private:
    friend class TrackerDevice;
    friend class TrackerCaptureThread;

    void setITrackerPhysicalTarget(ITrackerPhysicalTarget* target);
    // call() on the plug-in target through the device's guard; fallback without a plug-in target.
    template <typename Result, typename Call> Result callPlugin(const char* operation, Result fallback, Call call);
    void setTrackerDevice(TrackerDevice* device);
    // Stores getPose under the time stamp as the newest ring element (with the capture thread: at
    // its next captureSnapshot).
    void bufferPose(double time);
    void storeBufferedPose(double time, const common::Matrix4& pose);

    // The single-thread getLocalPose and getPose: they ask the plug-in.
    bool fetchLocalPose(common::Matrix4& pose);
    bool composePose(common::Matrix4& pose);

    // The capture thread's mode (TrackerTargetSnapshot.cpp). start makes the snapshot the first
    // time (false out of memory) and fills it with the last pose; the thread then calls
    // captureSnapshot after each capture of the target's device.
    bool startSnapshots();
    void stopSnapshots();
    void captureSnapshot();
    // The snapshot while the capture thread runs, else null. Until a capture thread first starts
    // there is no snapshot, and one inline load decides; activeOf asks an existing one.
    TrackerTargetSnapshot* activeSnapshot() const
    {
        TrackerTargetSnapshot* snapshot = m_snapshot.load(std::memory_order_acquire);
        return snapshot ? activeOf(snapshot) : nullptr;
    }
    static TrackerTargetSnapshot* activeOf(TrackerTargetSnapshot* snapshot);
    // Holds the snapshot's lock, while one is active, around the pose ring's readers and writers.
    // Without a capture thread ever started (no snapshot) it costs one load, inline.
    class SnapshotLock
    {
    public:
        explicit SnapshotLock(const TrackerTarget& target) : m_snapshot(target.activeSnapshot())
        {
            if (m_snapshot)
                lock(m_snapshot);
        }
        ~SnapshotLock()
        {
            if (m_snapshot)
                unlock(m_snapshot);
        }
        SnapshotLock(const SnapshotLock&) = delete;
        SnapshotLock& operator=(const SnapshotLock&) = delete;

    private:
        static void lock(TrackerTargetSnapshot* snapshot);
        static void unlock(TrackerTargetSnapshot* snapshot);

        TrackerTargetSnapshot* m_snapshot;
    };

    /// The walk of the pose queries: hands visit each element that qualifies, newest first, up to
    /// maxCount, and returns their number. Defined beside the queries (TrackerTargetBuffer.cpp).
    ///@{
    template <typename Visit>
    unsigned int walkPoseBuffer(double minAge, double maxAge, unsigned int maxCount, Visit visit) const;
    ///@}

    /// getBufferedPose while a capture thread runs: the same walk under the snapshot's lock, out of
    /// line so that the lock-free path stays a leaf.
    bool getBufferedPoseLocked(double minAge, double maxAge, common::Matrix4& pose);
    /// getBufferedPose's walk and copy, in both.
    bool copyBufferedPose(double minAge, double maxAge, common::Matrix4& pose) const;

    std::string m_name;
    int m_id;
    Type m_type;
    ITrackerPhysicalTarget* m_physicalTarget; // not owned
    TrackerDevice* m_device;                  // no reference
    TrackerFilter* m_trackerFilter;           // one reference
    common::Matrix4 m_baseTransform;
    common::Matrix4 m_lastPose;
    bool m_hasPose;
    unsigned int m_refusedPoses;
    PoseData* m_poseBuffer; // with the time stamps and the ordered steps after it (PoseRing.h)
    unsigned int m_poseBufferSize;
    int m_poseBufferIndex; // the newest element, -1 when empty
    bool m_isPoseBufferingEnabled;
    std::atomic<TrackerTargetSnapshot*> m_snapshot; // owned; null until a capture thread first starts
};

} // namespace holvek::tracker
