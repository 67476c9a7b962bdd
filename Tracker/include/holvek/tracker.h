#pragma once

// Every public header of HVTracker.
#include "holvek/tracker/ITrackerCapability.h"
#include "holvek/tracker/ITrackerPhysicalDevice.h"
#include "holvek/tracker/ITrackerPhysicalTarget.h"
#include "holvek/tracker/MoveEventArgs.h"
#include "holvek/tracker/OneEuroTrackerFilter.h"
#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerDisplayIntersection.h"
#include "holvek/tracker/TrackerExport.h"
#include "holvek/tracker/TrackerFilter.h"
#include "holvek/tracker/TrackerMouseSimulator.h"
#include "holvek/tracker/TrackerPhysicalTargetBase.h"
#include "holvek/tracker/TrackerPluginInstance.h"
#include "holvek/tracker/TrackerSystem.h"
#include "holvek/tracker/TrackerTarget.h"
