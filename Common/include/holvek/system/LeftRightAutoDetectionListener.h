#pragma once

namespace holvek::system
{

/// Receives the system service's notifications about left/right detection. The kit implements it
/// and hands it to the system client, which may call it at any time and from a thread of its own,
/// until the client is destroyed.
///
/// Binary contract: the virtual table below is what the system client calls, one entry per slot
/// under every compiler, in the order of the slot numbers (on 32-bit Windows thiscall: the object in
/// ecx); slot 0 is never called. No virtual destructor: the client never deletes a listener.
///
/// Thread safety: any thread, at any time until the client is destroyed; the kit's listener only
/// queues the request under a lock for the application's next StereoLeftRightDetect::update.
class LeftRightAutoDetectionListener
{
public:
    /// Slot 0: reserved, never called.
    virtual void reserved() {}

    /// Slot 1: the service asks the application to run a left/right synchronisation.
    virtual void onLeftRightAutoDetection() {}

    /// Slot 2: the service reports the state of a detection it ran on its own: whether the phase was
    /// detected, the service's state code and a confidence value.
    virtual void onLeftRightDetectionStateChanged(bool detected, unsigned int state, double confidence)
    {
        (void)detected;
        (void)state;
        (void)confidence;
    }

protected:
    ~LeftRightAutoDetectionListener() = default;
};

} // namespace holvek::system
