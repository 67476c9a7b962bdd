#pragma once

namespace holvek::system
{

class LeftRightAutoDetectionListener;

/// A connection of one kit component to the display's system service. Created and destroyed only by
/// SystemClientFactory, so that the library that made the object also frees it.
///
/// Binary contract: the virtual table below is what the kit calls, one entry per slot under every
/// compiler, in declaration order (on 32-bit Windows thiscall: the object in ecx): slot 0 reserved
/// and never called, then isHardwarePresent (1), isConnected (2), connect (3),
/// addLeftRightAutoDetectionListener (4), beginLeftRightDetection (5), getLeftRightDetectionState
/// (6) and endLeftRightDetection (7). No virtual destructor: destroySystemClientInternal deletes the
/// client through its own type.
///
/// Thread safety: the kit calls a client from one thread at a time (the one that made it: a DisplayInfo
/// being built, or the application's thread through StereoLeftRightDetect); the client may call its
/// listeners from a thread of its own.
class SystemClient
{
public:
    /// Slot 0: reserved, never called by the kit.
    virtual void reserved() {}

    /// Whether a stereo display the service can drive is attached. The result is the answer;
    /// present receives the same answer.
    virtual bool isHardwarePresent(bool& present) const = 0;

    /// Whether the client holds a connection to the service.
    virtual bool isConnected() const = 0;

    /// Connects to the service at serverAddress (null: the local service). On failure a
    /// NUL-terminated message of at most messageSize - 1 characters may be left in message.
    virtual bool connect(const char* serverAddress, unsigned int messageSize, char* message) = 0;

    /// Registers a listener (not owned) for the service's requests.
    virtual bool addLeftRightAutoDetectionListener(LeftRightAutoDetectionListener* listener) = 0;

    /// Starts a detection while the application shows the detection pattern; false when the service
    /// cannot run one now.
    virtual bool beginLeftRightDetection() = 0;

    /// The detection's progress after one more pattern pass: whether the phase was detected, the
    /// service's state code and a confidence value.
    virtual bool getLeftRightDetectionState(bool& detected, unsigned int& state, double& confidence) = 0;

    /// Ends the detection; detected receives its outcome.
    virtual bool endLeftRightDetection(bool& detected, unsigned int& state, double& confidence) = 0;

protected:
    ~SystemClient() = default;
};

} // namespace holvek::system
