#pragma once

// Every public header of HVCommon.
#include "holvek/common/CommonExport.h"
#include "holvek/common/DisplayInfo.h"
#include "holvek/common/Unit.h"
#include "holvek/common/Error.h"
#include "holvek/common/FormatCheck.h"
#include "holvek/common/Log.h"
#include "holvek/common/PathResolver.h"
#include "holvek/common/StreamCapture.h"
#include "holvek/common/Degree.h"
#include "holvek/common/Math.h"
#include "holvek/common/Matrix3.h"
#include "holvek/common/Matrix4.h"
#include "holvek/common/Radian.h"
#include "holvek/common/Vector2.h"
#include "holvek/common/Vector3.h"
#include "holvek/common/Vector4.h"
