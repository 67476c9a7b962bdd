#pragma once

#include "holvek/common/Matrix4.h"
#include "holvek/tracker/ITrackerCapability.h"
#include "holvek/tracker/TrackerTarget.h"

namespace holvek::tracker
{

// One tracked object as a tracker plug-in sees it: its raw pose in tracker space, its capabilities
// and its move events. The kit's TrackerTarget reads it; the plug-in owns it, and it stays valid
// until the plug-in's "destroyInstance". The kit calls it only from its own operations, on one
// thread at a time (the caller's, or the system's capture thread while that runs), holding no lock. No operation may
// throw.
//
// The virtual operations are part of the plug-in binary interface: their order is fixed.
class ITrackerPhysicalTarget
{
protected:
    // Slot 0. The kit never deletes a target: the plug-in does, with its own allocator.
    virtual ~ITrackerPhysicalTarget() = default;

public:
    // Slot 1: the capability of that type, or null when the target has none.
    virtual ITrackerCapability* getCapability(ITrackerCapability::Type type) = 0;
    // Slot 2: for the plug-in's own use; the kit never calls it.
    virtual void setEnabled(bool enabled) = 0;
    // Slot 3: whether the target is being tracked.
    virtual bool isEnabled() = 0;
    // Slot 4: a pose to start from, for trackers that integrate motion.
    virtual void setInitialPose(const common::Matrix4& pose) = 0;
    // Slot 5: true with a new pose of the latest capture in tracker space (row-major, for column
    // vectors, translation in metres in the last column). On false the kit ignores the matrix.
    virtual bool getPose(common::Matrix4& pose) = 0;
    // Slot 6: whether the tracker sees the target at the latest capture.
    virtual bool isVisible() = 0;
    // Slot 7: keeps a copy of the handler and calls it with every move event; false when refused.
    virtual bool addMoveHandler(const TrackerTarget::MoveEventHandler& handler) = 0;
    // Slot 8: forgets the stored handler equal to this one; false when there is none.
    virtual bool removeMoveHandler(const TrackerTarget::MoveEventHandler& handler) = 0;
    // Slots 9 to 14: the least time (seconds), distance (metres) and rotation (radians) between two
    // move events, as the plug-in understands them; false when the plug-in refuses the value or has
    // no such threshold (a getter then leaves its argument alone).
    virtual bool setMoveEventTimeThreshold(float seconds) = 0;
    virtual bool getMoveEventTimeThreshold(float& seconds) = 0;
    virtual bool setMoveEventDistanceThreshold(float metres) = 0;
    virtual bool getMoveEventDistanceThreshold(float& metres) = 0;
    virtual bool setMoveEventRotationThreshold(float radians) = 0;
    virtual bool getMoveEventRotationThreshold(float& radians) = 0;
};

} // namespace holvek::tracker
