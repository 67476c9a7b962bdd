// The log and the settings file.

#include "Call.h"

#include "holvek/common/Log.h"
#include "holvek/internal/Settings.h"

using holvek::capi::Call;
using holvek::capi::guarded;
using holvek::common::Log;

extern "C"
{

    HV_C_API int HV_CALL hvLogOpen(const char* fileName, int level, int useLogDirectory)
    {
        return guarded(__func__,
                       [&](Call& call)
                       {
                           if (!call.pointer(fileName, "fileName"))
                               return call.result();
                           if (level < HV_LOG_ERROR || level > HV_LOG_INFO)
                               return call.fail(HV_ERROR_INVALID_ARGUMENT,
                                                "level " + std::to_string(level) +
                                                    " is none of HV_LOG_ERROR, HV_LOG_WARNING, HV_LOG_INFO");
                           if (!Log::create(fileName, static_cast<Log::EntryType>(level), useLogDirectory != 0))
                               return call.fail(HV_ERROR_OUT_OF_MEMORY, "out of memory for the log");
                           return call.ok();
                       });
    }

    HV_C_API int HV_CALL hvLogClose(void)
    {
        return guarded(__func__,
                       [&](Call& call)
                       {
                           Log::close();
                           return call.ok();
                       });
    }

    HV_C_API int HV_CALL hvLogIsOpen(int* outOpen)
    {
        return guarded(__func__,
                       [&](Call& call)
                       {
                           if (!call.pointer(outOpen, "outOpen"))
                               return call.result();
                           *outOpen = Log::get() != nullptr;
                           return call.ok();
                       });
    }

    HV_C_API int HV_CALL hvLogWrite(int type, const char* message)
    {
        return guarded(__func__,
                       [&](Call& call)
                       {
                           if (!call.pointer(message, "message"))
                               return call.result();
                           if (type < HV_LOG_ERROR || type > HV_LOG_INFO)
                               return call.fail(HV_ERROR_INVALID_ARGUMENT,
                                                "type " + std::to_string(type) +
                                                    " is none of HV_LOG_ERROR, HV_LOG_WARNING, HV_LOG_INFO");
                           Log* log = Log::get();
                           if (!log)
                               return call.fail(HV_ERROR_NOT_AVAILABLE, "no log is open (hvLogOpen opens one)");
                           if (log->log(static_cast<Log::EntryType>(type), "%s", message) == 0)
                               return call.fail(HV_ERROR_NOT_AVAILABLE,
                                                "the entry was not written: the log's level drops it, or "
                                                "its file is not open or did not take the line");
                           return call.ok();
                       });
    }

    HV_C_API int HV_CALL hvSettingsCheck(int* outKind, const char** outPath, const char** outReason)
    {
        return guarded(__func__,
                       [&](Call& call)
                       {
                           if (!call.pointer(outKind, "outKind"))
                               return call.result();
                           holvek::internal::Settings settings(true);
                           *outKind = settings.getLoadFailure();
                           if (outPath)
                               *outPath = holvek::capi::keepText(0, settings.getLoadFailurePath());
                           if (outReason)
                               *outReason = holvek::capi::keepText(1, settings.getLoadFailureReason());
                           return call.ok();
                       });
    }

} // extern "C"
