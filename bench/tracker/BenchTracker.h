/*
 * Sets up and tears down a complete tracker system for a benchmark. The constructor writes the
 * settings, points the UserProfile variable at them and only then creates the system, from which
 * it fetches the two targets. Callers test ready() before using the pointers, which stay usable
 * only while this object lives.
 */
#pragma once

#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerFilter.h"
#include "holvek/tracker/TrackerSystem.h"
#include "holvek/tracker/TrackerTarget.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace holvek::bench
{

using tracker::TrackerSystem;
using tracker::TrackerTarget;

// A tracker system on the benchmark plug-in (HVTP_Bench, beside this program) from a Settings.xml
// in a temporary profile; both targets filtered and buffering.
class BenchTracker
{
public:
    BenchTracker()
    {
        m_profile = std::filesystem::temp_directory_path() / "holvek-tracker-bench";
        std::filesystem::create_directories(m_profile / "Holvek");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the system is created. The ids 0 and 1 are the ones the plug-in's
        // getTarget() answers to.
        std::ofstream(m_profile / "Holvek" / "Settings.xml")
            << "<?xml version=\"1.0\" ?><Settings version=\"1\"><Hardware><Tracker><Default>"
               "<Target type=\"HEAD\" name=\"Head\" device_name=\"Bench\"/>"
               "<Target type=\"PRIMARY\" name=\"Stylus\" device_name=\"Bench\"/></Default><Devices>"
               "<Device name=\"Bench\"><Position x=\"0\" y=\"0.1\" z=\"0.45\"/>"
               "<Plugin platform=\"Win32\" release_name=\"HVTP_Bench\"/>"
               "<Target name=\"Head\" id=\"0\" type=\"HEAD\"/>"
               "<Target name=\"Stylus\" id=\"1\" type=\"PRIMARY\"><Position x=\"0\" y=\"0\" z=\"-0.1\"/></Target>"
               "</Device></Devices></Tracker></Hardware></Settings>\n";
#if defined(_WIN32)
        _putenv_s("UserProfile", m_profile.string().c_str());
#else
        setenv("UserProfile", m_profile.string().c_str(), 1);
#endif
        system = new TrackerSystem();
        head = system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD);
        stylus = system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_PRIMARY);
        for (TrackerTarget* target : {head, stylus})
        {
            // A missing target is left null here and reported by ready().
            if (!target)
                continue;
            target->getTrackerFilter()->setEnabled(true);
            target->setPoseBufferingEnabled(true);
        }
    }
    ~BenchTracker()
    {
        // Only the system is released; head and stylus are borrowed from it.
        system->removeReference();
        std::error_code ignored;
        // This overload reports a failed removal through the error code; an exception leaving a
        // destructor would end the program.
        std::filesystem::remove_all(m_profile, ignored);
    }
    bool ready() const
    {
        // The order matters: the null tests guard the call through head. One device check is
        // enough because the settings put both targets on the same device.
        return head && stylus && head->getTrackerDevice()->isEnabled();
    }

    TrackerSystem* system = nullptr;
    TrackerTarget* head = nullptr;
    TrackerTarget* stylus = nullptr;

private:
    std::filesystem::path m_profile;
};

} // namespace holvek::bench
