#pragma once

#include "holvek/internal/InternalExport.h"

namespace holvek::internal
{

/// Where warnings about settings values that cannot be used go: a target type that is no role, a
/// number with something after it ("0,096" reads as 0), an angle beyond a full turn, a plug-in
/// platform that is no platform. Each names the file, the element (its path from the root, each
/// step with its name), the attribute and the value, and says what the value is read as: values
/// are read as always, the warning only tells. The log of HVCommon installs itself as the handler
/// when that library loads; without a handler warnings are dropped. A text that reached the user
/// once is not handed on again (each settings read in the process would repeat it).
///
/// Thread safety: any thread: the handler is swapped atomically, and the texts already handed on
/// are kept under a lock.
class HV_INTERNAL_API SettingsWarnings
{
public:
    /// Gets each warning's text; true when it reached the user (a log was open).
    using Handler = bool (*)(const char* text);

    /// Null removes the handler.
    static void setHandler(Handler handler);

    SettingsWarnings() = delete;
};

} // namespace holvek::internal
