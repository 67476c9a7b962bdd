// The two exports of the plug-in library HVTP_OpentrackUdp. One device per process, since there is
// one port to listen on: two kit devices naming this plug-in share it (the library is loaded once),
// and it goes when the last of them lets go.
#include "OpentrackDevice.h"

#include "holvek/tracker/TrackerPluginInstance.h"

HV_TRACKER_PLUGIN_INSTANCE(holvek::opentrack::OpentrackDevice)
