#pragma once

// A device of the simulated tracker with a head and a stylus target, for the tests that play a
// script through it.

#include "TrackerFixture.h"

#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerTarget.h"

namespace holvek::tracker::test
{

class SimulatedDeviceFixture : public TrackerFixture
{
protected:
    // Adds both targets to the device and enables it: the plug-in reads its script now.
    void start()
    {
        m_device->addTarget(m_head);
        m_device->addTarget(m_stylus);
        m_device->setEnabled(true);
        ASSERT_TRUE(m_device->isEnabled());
    }
    void TearDown() override
    {
        m_head->removeReference();
        m_stylus->removeReference();
        m_device->removeReference();
        TrackerFixture::TearDown();
    }

    TrackerDevice* m_device = new TrackerDevice("Simulated", "HVTP_Simulated");
    TrackerTarget* m_head = new TrackerTarget("Head", 0, TrackerTarget::TARGET_TYPE_HEAD);
    TrackerTarget* m_stylus = new TrackerTarget("Stylus", 1, TrackerTarget::TARGET_TYPE_PRIMARY);
};

} // namespace holvek::tracker::test
