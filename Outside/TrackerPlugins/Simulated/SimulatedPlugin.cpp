// The two exports of the plug-in library HVTP_Simulated. Two kit devices naming this plug-in share
// its one device (the library is loaded once), which goes when the last of them lets go.
#include "SimulatedDevice.h"

#include "holvek/tracker/TrackerPluginInstance.h"

HV_TRACKER_PLUGIN_INSTANCE(holvek::simulated::SimulatedDevice)
