// The two entry points of the plug-in library.
#include "SimulatedTracker.h"

#include <holvek/tracker/TrackerExport.h>

#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace
{

simulated::Device* s_device = nullptr;

// The script named by HOLVEK_SIMULATED_TRACKER_SCRIPT, or empty. Windows: read from the process
// environment, which every C runtime of the process shares.
std::string scriptPath()
{
#if defined(_WIN32)
    char buffer[32768];
    const DWORD length = GetEnvironmentVariableA("HOLVEK_SIMULATED_TRACKER_SCRIPT", buffer, sizeof buffer);
    return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
#else
    const char* value = std::getenv("HOLVEK_SIMULATED_TRACKER_SCRIPT");
    return value ? std::string(value) : std::string();
#endif
}

} // namespace

extern "C" HV_TRACKER_PLUGIN_EXPORT holvek::tracker::ITrackerPhysicalDevice* createInstance()
{
    try
    {
        if (!s_device)
            s_device = new simulated::Device(scriptPath());
        return s_device;
    }
    catch (...)
    {
        return nullptr;
    }
}

extern "C" HV_TRACKER_PLUGIN_EXPORT void destroyInstance()
{
    delete s_device;
    s_device = nullptr;
}
