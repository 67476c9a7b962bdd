#pragma once

#include "holvek/common/CommonExport.h"

namespace holvek
{

/// The kit's version, "major.minor.patch": the same number as the CMake package's version file
/// (find_package(Holvek 0.2)), the libraries' SONAMEs (the major number), the packages and the log's
/// first entry. The text is static; any thread may call this.
HV_COMMON_API const char* version();

} // namespace holvek
