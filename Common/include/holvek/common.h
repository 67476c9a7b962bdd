#pragma once

// Every public header of HVCommon.
#include "holvek/common/CommonExport.h"
#include "holvek/common/DisplayInfo.h"
#include "holvek/common/Unit.h"
