#pragma once

#include "holvek/tracker/ITrackerPhysicalTarget.h"

namespace holvek::tracker
{

/// ITrackerPhysicalTarget with the answers of a target that has no capabilities, no move events and
/// no use for an initial pose, so that a plug-in writes only its pose, visibility and state:
///
///     class HeadTarget final : public holvek::tracker::TrackerPhysicalTargetBase
///     {
///     public:
///         bool isEnabled() override;
///         bool getPose(holvek::common::Matrix4& pose) override;
///         bool isVisible() override;
///     };
///
/// Header-only, and it adds no virtual operation and no data: the binary layout is the interface's.
/// A plug-in overrides any of the defaults it has a better answer for.
///
/// Thread safety: as ITrackerPhysicalTarget: the kit calls it on one thread at a time.
class TrackerPhysicalTargetBase : public ITrackerPhysicalTarget
{
public:
    /// No capability of any type.
    ITrackerCapability* getCapability(ITrackerCapability::Type) override { return nullptr; }
    /// The kit never calls it; ignored.
    void setEnabled(bool) override {}
    /// Ignored: the pose comes from the tracker alone.
    void setInitialPose(const common::Matrix4&) override {}
    /// No move events: every handler and threshold is refused, and the getters leave their argument.
    ///@{
    bool addMoveHandler(const MoveEventHandler&) override { return false; }
    bool removeMoveHandler(const MoveEventHandler&) override { return false; }
    bool setMoveEventTimeThreshold(float) override { return false; }
    bool getMoveEventTimeThreshold(float&) override { return false; }
    bool setMoveEventDistanceThreshold(float) override { return false; }
    bool getMoveEventDistanceThreshold(float&) override { return false; }
    bool setMoveEventRotationThreshold(float) override { return false; }
    bool getMoveEventRotationThreshold(float&) override { return false; }
    ///@}

protected:
    ~TrackerPhysicalTargetBase() = default;
};

} // namespace holvek::tracker
