/*
 * Presents one tracked object to the application by forwarding calls to a plug-in's physical
 * target. A pose passes a finiteness check, then the filter, then the placement by device and base
 * transform; a failed or refused read falls back on the last good pose. While a snapshot is
 * active, poses, visibility, enabled state and capabilities come from it and the plug-in is not
 * asked. The filter is held by reference count, whereas the device and the physical target are
 * borrowed pointers.
 */
#include "holvek/tracker/TrackerTarget.h"

#include "PluginCall.h"
#include "PoseProduct.h"
#include "PoseRing.h"
#include "TrackerTargetSnapshot.h"

#include "holvek/common/Log.h"
#include "holvek/shared/NoThrow.h"
#include "holvek/tracker/ITrackerPhysicalTarget.h"
#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerFilter.h"

#include <new>

namespace holvek::tracker
{

using common::Log;
using common::Matrix4;

namespace
{

bool isFinite(const Matrix4& pose)
{
    // NaN and the infinities leave no zero, and a NaN in the sum stays there: one pass without a
    // branch per element. (std::isfinite's out-of-line copy answered true for a NaN here in the
    // ThreadSanitizer build.)
    // Summed per column across the rows, four sums side by side, then those.
    float sums[4];
    // x - x is 0 for a finite x and NaN otherwise. An infinity in m[2][1] makes sums[1] NaN, the
    // total too, and the comparison with 0 false. Fast-math options may fold x - x to 0 and would
    // defeat this.
    for (int c = 0; c < 4; ++c)
        sums[c] = (pose.m[0][c] - pose.m[0][c]) + (pose.m[1][c] - pose.m[1][c]) + (pose.m[2][c] - pose.m[2][c]) +
                  (pose.m[3][c] - pose.m[3][c]);
    return (sums[0] + sums[1]) + (sums[2] + sums[3]) == 0.0f;
}

} // namespace

TrackerTarget::TrackerTarget(const char* name, int id, Type type)
    : m_id(id), m_type(type), m_physicalTarget(nullptr), m_device(nullptr), m_trackerFilter(nullptr),
      m_baseTransform(Matrix4::IDENTITY()), m_lastPose(Matrix4::IDENTITY()), m_hasPose(false), m_refusedPoses(0),
      m_poseBuffer(nullptr), m_poseBufferSize(DEFAULT_POSE_BUFFER_SIZE), m_poseBufferIndex(-1),
      m_isPoseBufferingEnabled(false), m_snapshot(nullptr)
{
    // Out of memory the target is still usable: without a name, or without a filter.
    shared::noThrow(
        [&]
        {
            if (name)
                m_name = name;
        });
    // A null filter is allowed; composePose() then leaves the pose unfiltered.
    m_trackerFilter = new (std::nothrow) TrackerFilter();
}

TrackerTarget::~TrackerTarget()
{
    // A reference is dropped instead of deleting, because whoever passed the filter to
    // setTrackerFilter() may still hold it.
    if (m_trackerFilter)
        m_trackerFilter->removeReference();
    poseRing::release(m_poseBuffer, m_poseBufferSize);
    delete m_snapshot.load();
}

const char* TrackerTarget::getName() const
{
    return m_name.c_str();
}

int TrackerTarget::getId() const
{
    return m_id;
}

TrackerTarget::Type TrackerTarget::getType()
{
    return m_type;
}

TrackerDevice* TrackerTarget::getTrackerDevice() const
{
    return m_device;
}

void TrackerTarget::setTrackerFilter(TrackerFilter* filter)
{
    // The new reference first, so that setting the filter a target already has keeps it alive.
    if (filter)
        filter->addReference();
    if (m_trackerFilter)
        m_trackerFilter->removeReference();
    // Null is accepted and turns filtering off.
    m_trackerFilter = filter;
}

TrackerFilter* TrackerTarget::getTrackerFilter() const
{
    return m_trackerFilter;
}

void TrackerTarget::setBaseTransform(const Matrix4& transform)
{
    m_baseTransform = transform;
}

const Matrix4& TrackerTarget::getBaseTransform() const
{
    return m_baseTransform;
}

// Each call into the plug-in target goes through its device's guard (PluginCall.h).
template <typename Result, typename Call>
Result TrackerTarget::callPlugin(const char* operation, Result fallback, Call call)
{
    // The lambdas passed in use m_physicalTarget unchecked. Without one they are not run and the
    // caller gets the fallback.
    if (!m_physicalTarget)
        return fallback;
    return detail::callPlugin(m_device, operation, fallback, call);
}

void TrackerTarget::setInitialPose(const Matrix4& pose)
{
    // The true only gives the guard a result to return; nobody reads it, so a failure is not
    // reported to the caller.
    callPlugin("setInitialPose", false,
               [&]
               {
                   m_physicalTarget->setInitialPose(pose);
                   return true;
               });
}

// Inline in composePose, the pose of every frame.
[[gnu::always_inline]] inline bool TrackerTarget::fetchLocalPose(Matrix4& pose)
{
    // The plug-in writes straight into pose, which holds the last good pose for a plug-in that
    // answers without writing.
    pose = m_lastPose;
    if (callPlugin("getPose", false, [&] { return m_physicalTarget->getPose(pose); }))
    {
        if (isFinite(pose))
        {
            // Kept raw, before filter and placement, so that a repeated pose does not carry an
            // earlier placement into the next one.
            m_lastPose = pose;
            m_hasPose = true;
            return true;
        }
        // The old value is tested, so only the step from 0 to 1 logs; a plug-in failing on each
        // frame would otherwise flood the log.
        if (m_refusedPoses++ == 0)
            if (Log* log = Log::get())
                log->log(Log::ENTRY_WARNING,
                         "Tracker target \"%s\" (id %d): its plug-in gave a pose that is not finite; the last good "
                         "pose is kept (later ones are only counted).",
                         m_name.c_str(), m_id);
    }
    // Overwrites whatever a failed or refused call left in pose. Before the first good pose this
    // is the identity.
    pose = m_lastPose;
    return false;
}

bool TrackerTarget::getLocalPose(Matrix4& pose)
{
    // The true asks the snapshot for the pose without filter and placement; getPose() passes false
    // for the composed one.
    if (TrackerTargetSnapshot* snapshot = activeSnapshot())
        return snapshot->readPose(pose, true);
    return fetchLocalPose(pose);
}

unsigned int TrackerTarget::getNumRefusedPoses() const
{
    return m_refusedPoses;
}

bool TrackerTarget::composePose(Matrix4& pose)
{
    const bool result = fetchLocalPose(pose);
    // Before the first good pose there is only the identity, which is handed back as it is, so the
    // filter is not fed a made-up pose.
    if (!m_hasPose)
        return result;
    // Input and output are the same matrix, so a filter must read what it needs before it writes.
    // A repeated last pose is filtered too, while the result stays false to say that it is not
    // new.
    if (m_trackerFilter)
        m_trackerFilter->filterPose(pose, pose);
    pose = placedPose(m_device, pose, m_baseTransform);
    return result;
}

// The pose of every frame: composePose and what it calls compiled into it.
[[gnu::flatten]] bool TrackerTarget::getPose(Matrix4& pose)
{
    if (TrackerTargetSnapshot* snapshot = activeSnapshot())
        return snapshot->readPose(pose, false);
    return composePose(pose);
}

bool TrackerTarget::isVisible()
{
    if (TrackerTargetSnapshot* snapshot = activeSnapshot())
        return snapshot->isVisible();
    return callPlugin("isVisible", false, [&] { return m_physicalTarget->isVisible(); });
}

bool TrackerTarget::isEnabled()
{
    if (TrackerTargetSnapshot* snapshot = activeSnapshot())
        return snapshot->isEnabled();
    return callPlugin("isEnabled", false, [&] { return m_physicalTarget->isEnabled(); });
}

ITrackerCapability* TrackerTarget::getCapability(ITrackerCapability::Type type)
{
    // A snapshot offers only buttons; other capability types give null while it is active.
    if (TrackerTargetSnapshot* snapshot = activeSnapshot())
        return type == ITrackerCapability::CAPABILITY_TYPE_BUTTON ? snapshot->getButtons() : nullptr;
    // The result type is spelled out because nullptr alone would deduce std::nullptr_t.
    return callPlugin<ITrackerCapability*>("getCapability", nullptr,
                                           [&] { return m_physicalTarget->getCapability(type); });
}

bool TrackerTarget::addMoveHandler(const MoveEventHandler& handler)
{
    // The handler and threshold calls have no snapshot branch: they reach the plug-in even while a
    // snapshot is active.
    return callPlugin("addMoveHandler", false, [&] { return m_physicalTarget->addMoveHandler(handler); });
}

bool TrackerTarget::removeMoveHandler(const MoveEventHandler& handler)
{
    return callPlugin("removeMoveHandler", false, [&] { return m_physicalTarget->removeMoveHandler(handler); });
}

bool TrackerTarget::setMoveEventTimeThreshold(float threshold)
{
    return callPlugin("setMoveEventTimeThreshold", false,
                      [&] { return m_physicalTarget->setMoveEventTimeThreshold(threshold); });
}

bool TrackerTarget::getMoveEventTimeThreshold(float& threshold)
{
    // Without a physical target, threshold keeps the caller's value, and only the false result
    // tells that nothing was read. The other threshold getters do the same.
    return callPlugin("getMoveEventTimeThreshold", false,
                      [&] { return m_physicalTarget->getMoveEventTimeThreshold(threshold); });
}

bool TrackerTarget::setMoveEventDistanceThreshold(float threshold)
{
    return callPlugin("setMoveEventDistanceThreshold", false,
                      [&] { return m_physicalTarget->setMoveEventDistanceThreshold(threshold); });
}

bool TrackerTarget::getMoveEventDistanceThreshold(float& threshold)
{
    return callPlugin("getMoveEventDistanceThreshold", false,
                      [&] { return m_physicalTarget->getMoveEventDistanceThreshold(threshold); });
}

bool TrackerTarget::setMoveEventRotationThreshold(float threshold)
{
    return callPlugin("setMoveEventRotationThreshold", false,
                      [&] { return m_physicalTarget->setMoveEventRotationThreshold(threshold); });
}

bool TrackerTarget::getMoveEventRotationThreshold(float& threshold)
{
    return callPlugin("getMoveEventRotationThreshold", false,
                      [&] { return m_physicalTarget->getMoveEventRotationThreshold(threshold); });
}

void TrackerTarget::setITrackerPhysicalTarget(ITrackerPhysicalTarget* target)
{
    // Not owned. With null, plug-in calls give their fallbacks and poses stay at the last good
    // one.
    m_physicalTarget = target;
}

void TrackerTarget::setTrackerDevice(TrackerDevice* device)
{
    // No reference is taken: the device holds its targets, and a counted pointer back would keep
    // both alive forever.
    m_device = device;
}

} // namespace holvek::tracker
