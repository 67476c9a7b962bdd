// The log and the settings file.

#include "Call.h"

#include "holvek/common/Log.h"
#include "holvek/internal/Settings.h"

#include <string>

using holvek::capi::Call;
using holvek::capi::guarded;
using holvek::common::Log;

// Gives C callers the log and the choice of settings file, turning bad arguments and failures into
// status codes. Each function runs its body through guarded, where a Call checks pointers and
// records the result. The log is reached through Log's static functions, so no handle is passed:
// hvLogOpen has to succeed before hvLogWrite finds a log, and hvLogClose ends that. The settings
// functions name a file, report which one is named, or load the settings and tell how that went.
// Texts handed back go through keepText, because the strings they come from end with the call.
HV_C_API int HV_CALL hvLogOpen(const char* fileName, int level, int useLogDirectory)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       if (!call.pointer(fileName, "fileName"))
                           return call.result();
                       // The range test holds only while the three levels are consecutive numbers
                       // from HV_LOG_ERROR to HV_LOG_INFO. The cast below also needs them to equal
                       // the values of Log::EntryType.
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
                       // The message is passed as an argument to "%s", never as the format itself,
                       // so a text such as "50% done" is written as it stands. A return of 0 means
                       // that nothing was written.
                       if (log->log(static_cast<Log::EntryType>(type), "%s", message) == 0)
                           return call.fail(HV_ERROR_NOT_AVAILABLE,
                                            "the entry was not written: the log's level drops it, or "
                                            "its file is not open or did not take the line");
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvSettingsSetFile(const char* path)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       // A null path is not refused here, unlike the other texts this API takes:
                       // it reaches setProcessFile as given.
                       holvek::internal::Settings::setProcessFile(path);
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvSettingsGetFile(const char** outPath)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       if (!call.pointer(outPath, "outPath"))
                           return call.result();
                       // This string ends with the lambda, so the caller gets the pointer from
                       // keepText and not one into path. The number 2 keeps clear of the 0 and 1
                       // that hvSettingsCheck uses.
                       std::string path;
                       if (!holvek::internal::Settings::getProcessFile(path))
                           return call.fail(HV_ERROR_NOT_FOUND,
                                            "the process names no settings file (neither hvSettingsSetFile nor "
                                            "HOLVEK_SETTINGS): the profiles are searched");
                       *outPath = holvek::capi::keepText(2, path);
                       return call.ok();
                   });
}

// Returns success even when the settings did not load: the outcome is in outKind, and only a bad
// outKind pointer is refused.
HV_C_API int HV_CALL hvSettingsCheck(int* outKind, const char** outPath, const char** outReason)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       if (!call.pointer(outKind, "outKind"))
                           return call.result();
                       holvek::internal::Settings settings(true);
                       const holvek::internal::Settings::LoadFailure failure = settings.getLoadFailure();
                       *outKind = failure;
                       // The path is optional, and which one is given depends on the outcome: the
                       // file that was loaded, or the one the failure concerns.
                       if (outPath)
                           *outPath = holvek::capi::keepText(0, failure == holvek::internal::Settings::LOAD_FAILURE_NONE
                                                                    ? settings.getLoadedFilePath()
                                                                    : settings.getLoadFailurePath());
                       if (outReason)
                           *outReason = holvek::capi::keepText(1, settings.getLoadFailureReason());
                       return call.ok();
                   });
}
