#pragma once

namespace holvek::tracker
{

/// Something a tracked target offers beyond its pose, implemented by a tracker plug-in and asked
/// for with ITrackerPhysicalTarget::getCapability. The plug-in owns the object; it stays valid until
/// the plug-in's "destroyInstance". No operation may throw.
///
/// Binary contract: the virtual table below is the plug-in interface, one entry per slot under every
/// compiler, in the order of the slot numbers (on 32-bit Windows thiscall: the object in ecx); slot
/// 0 is never called. No virtual destructor (see ITrackerPhysicalDevice.h).
///
/// Thread safety: the kit calls it on one thread at a time, as the plug-in's other objects; while
/// the system's capture thread runs, applications get the kit's own button capability from
/// TrackerTarget::getCapability instead, readable from any thread.
class ITrackerCapability
{
public:
    /// What a capability offers; getCapability asks for one by its type.
    enum Type : int
    {
        /// Buttons on the target (a stylus): getNumButtons and isButtonPressed answer.
        CAPABILITY_TYPE_BUTTON = 0
    };

    /// Slot 0: reserved, never called by the kit.
    virtual void reserved() {}
    /// Slot 1: the number of buttons, indexed from 0.
    virtual unsigned int getNumButtons() = 0;
    /// Slot 2: whether the button is held at the latest capture; false for an index out of range.
    virtual bool isButtonPressed(unsigned int index) = 0;

protected:
    /// The kit never deletes a capability: the plug-in does, with its own allocator.
    ~ITrackerCapability() = default;
};

} // namespace holvek::tracker
