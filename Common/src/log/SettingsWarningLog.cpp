// The settings library's warnings about values it cannot use go into the log, from the moment this
// library is loaded.
#include "holvek/common/Log.h"
#include "holvek/internal/SettingsWarnings.h"

namespace holvek::common
{

namespace
{

bool logSettingsWarning(const char* text)
{
    Log* log = Log::get();
    return log && log->log(Log::ENTRY_WARNING, "%s", text) > 0;
}

struct SettingsWarningLog
{
    SettingsWarningLog() { internal::SettingsWarnings::setHandler(&logSettingsWarning); }
    ~SettingsWarningLog() { internal::SettingsWarnings::setHandler(nullptr); }
} s_settingsWarningLog;

} // namespace

} // namespace holvek::common
