#pragma once

namespace holvek::tracker
{

// Something a tracked target offers beyond its pose, implemented by a tracker plug-in and asked
// for with ITrackerPhysicalTarget::getCapability. The plug-in owns the object; it stays valid until
// the plug-in's "destroyInstance". No operation may throw. The kit calls it on one thread at a
// time, as the plug-in's other objects; while the system's capture thread runs, applications get the
// kit's own button capability from TrackerTarget::getCapability instead, readable from any thread.
//
// The virtual operations are part of the plug-in binary interface: their order is fixed.
class ITrackerCapability
{
public:
    enum Type : int
    {
        // Buttons on the target (a stylus): getNumButtons and isButtonPressed answer.
        CAPABILITY_TYPE_BUTTON = 0
    };

protected:
    // Slot 0. The kit never deletes a capability: the plug-in does, with its own allocator.
    virtual ~ITrackerCapability() = default;

public:
    // Slot 1: the number of buttons, indexed from 0.
    virtual unsigned int getNumButtons() = 0;
    // Slot 2: whether the button is held at the latest capture; false for an index out of range.
    virtual bool isButtonPressed(unsigned int index) = 0;
};

} // namespace holvek::tracker
