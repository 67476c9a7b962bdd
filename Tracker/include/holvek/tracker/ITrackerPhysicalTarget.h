#pragma once

#include "holvek/common/Matrix4.h"
#include "holvek/tracker/ITrackerCapability.h"
#include "holvek/tracker/MoveEventArgs.h"

namespace holvek::tracker
{

/// One tracked object as a tracker plug-in sees it: its raw pose in tracker space, its capabilities
/// and its move events. The kit's TrackerTarget reads it; the plug-in owns it, and it stays valid
/// until the plug-in's "destroyInstance". No operation may throw. TrackerPhysicalTargetBase.h gives
/// the operations a plug-in without capabilities or move events does not need.
///
/// Binary contract: the virtual table below is the plug-in interface, one entry per slot under every
/// compiler, in the order of the slot numbers (on 32-bit Windows thiscall: the object in ecx); slots
/// 0 and 2 are never called by the kit. No virtual destructor (see ITrackerPhysicalDevice.h).
/// Arguments as a C plug-in receives them: bool is one byte (0 or 1), a Matrix4 reference is a
/// pointer to 16 floats in row-major order, float& a pointer to one float, and a move handler
/// reference a pointer to an object the plug-in may copy only as C++ (MoveEventArgs.h).
///
/// Thread safety: the kit calls it only from its own operations, on one thread at a time (the
/// caller's, or the system's capture thread while that runs), holding no lock.
class ITrackerPhysicalTarget
{
public:
    /// Slot 0: reserved, never called by the kit.
    virtual void reserved() {}
    /// Slot 1: the capability of that type, or null when the target has none.
    virtual ITrackerCapability* getCapability(ITrackerCapability::Type type) = 0;
    /// Slot 2: for the plug-in's own use; the kit never calls it.
    virtual void setEnabled(bool enabled) = 0;
    /// Slot 3: whether the target is being tracked.
    virtual bool isEnabled() = 0;
    /// Slot 4: a pose to start from, for trackers that integrate motion.
    virtual void setInitialPose(const common::Matrix4& pose) = 0;
    /// Slot 5: true with a new pose of the latest capture in tracker space (row-major, for column
    /// vectors, translation in metres in the last column). On false the kit ignores the matrix.
    virtual bool getPose(common::Matrix4& pose) = 0;
    /// Slot 6: whether the tracker sees the target at the latest capture.
    virtual bool isVisible() = 0;
    /// Slot 7: keeps a copy of the handler and calls it with every move event; false when refused.
    virtual bool addMoveHandler(const MoveEventHandler& handler) = 0;
    /// Slot 8: forgets the stored handler equal to this one; false when there is none.
    virtual bool removeMoveHandler(const MoveEventHandler& handler) = 0;
    /// Slots 9 to 14: the least time (seconds), distance (metres) and rotation (radians) between two
    /// move events, as the plug-in understands them; false when the plug-in refuses the value or has
    /// no such threshold (a getter then leaves its argument alone).
    ///@{
    virtual bool setMoveEventTimeThreshold(float seconds) = 0;
    virtual bool getMoveEventTimeThreshold(float& seconds) = 0;
    virtual bool setMoveEventDistanceThreshold(float metres) = 0;
    virtual bool getMoveEventDistanceThreshold(float& metres) = 0;
    virtual bool setMoveEventRotationThreshold(float radians) = 0;
    virtual bool getMoveEventRotationThreshold(float& radians) = 0;
    ///@}

protected:
    /// The kit never deletes a target: the plug-in does, with its own allocator.
    ~ITrackerPhysicalTarget() = default;
};

} // namespace holvek::tracker
