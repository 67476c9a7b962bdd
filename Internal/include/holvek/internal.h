#pragma once

// Every public header of HVInternal.
#include "holvek/internal/CalibrationSettings.h"
#include "holvek/internal/ControlPanelSettings.h"
#include "holvek/internal/DisplaySettings.h"
#include "holvek/internal/InternalExport.h"
#include "holvek/internal/PathUtil.h"
#include "holvek/internal/Settings.h"
#include "holvek/internal/SettingsBase.h"
#include "holvek/internal/SettingsWarnings.h"
#include "holvek/internal/StringUtil.h"
#include "holvek/internal/TiXmlUtil.h"
#include "holvek/internal/TrackerSettings.h"
#include "holvek/internal/UserSettings.h"
