// The two exports of the plug-in library HVTP_OpentrackUdp.
#include "OpentrackDevice.h"

#include "holvek/tracker/TrackerExport.h"

#include <new>

namespace
{

// One device per process, since there is one port to listen on. Two kit devices naming this
// plug-in share it (the library is loaded once), so it goes when the last of them lets go.
holvek::opentrack::OpentrackDevice* s_device = nullptr;
int s_users = 0;

} // namespace

extern "C" HV_TRACKER_PLUGIN_EXPORT holvek::tracker::ITrackerPhysicalDevice* createInstance()
{
    if (!s_device)
        s_device = new (std::nothrow) holvek::opentrack::OpentrackDevice();
    if (s_device)
        ++s_users;
    return s_device;
}

extern "C" HV_TRACKER_PLUGIN_EXPORT void destroyInstance()
{
    if (s_users > 0 && --s_users == 0)
    {
        delete s_device;
        s_device = nullptr;
    }
}
