#pragma once

// Every public header of HVInternal.
#include "holvek/internal/InternalExport.h"
#include "holvek/internal/StringUtil.h"
