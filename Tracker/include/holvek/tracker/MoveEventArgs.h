#pragma once

#include "holvek/common/Delegate.h"
#include "holvek/common/Matrix4.h"

namespace holvek::tracker
{

/// What a plug-in target hands its move handlers (also named TrackerTarget::MoveEventArgs). The
/// plug-in fills every field. Header-only, so that a plug-in uses it without linking the kit.
///
/// Thread safety: a plain value. Handlers run on the thread that captures (the application's, or
/// the system's capture thread while that runs).
struct MoveEventArgs
{
    /// The plug-in target's id.
    int targetId = -1;
    /// The capture time stamp, seconds.
    double time = 0.0;
    /// The raw pose in tracker space. (The identity is spelled out so that no constant of HVCommon
    /// is needed.)
    common::Matrix4 pose{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

/// A move handler (also named TrackerTarget::MoveEventHandler): a free function, or a member
/// function with its object. Plug-ins keep copies and call them with each event.
using MoveEventHandler = common::Delegate<void(const MoveEventArgs&)>;

} // namespace holvek::tracker
