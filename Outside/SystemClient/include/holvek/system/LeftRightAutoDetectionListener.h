#pragma once

namespace holvek::system
{

// Receives the system service's notifications about left/right detection. The client may call
// these at any time and from a thread of its own, until it is destroyed.
class LeftRightAutoDetectionListener
{
public:
    virtual ~LeftRightAutoDetectionListener() = default;

    // The service asks the application to run a left/right synchronisation.
    virtual void onLeftRightAutoDetection() {}

    // The service reports the state of a detection it ran on its own: whether the phase was
    // detected, the service's state code and a confidence value.
    virtual void onLeftRightDetectionStateChanged(bool detected, unsigned int state, double confidence)
    {
        (void)detected;
        (void)state;
        (void)confidence;
    }
};

} // namespace holvek::system
