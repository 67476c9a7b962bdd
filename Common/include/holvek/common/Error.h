#pragma once

#include "holvek/common/CommonExport.h"
#include "holvek/common/FormatCheck.h"

#include <map>

namespace holvek::common
{

/// Reports of failed assertions and warnings, each identified by a number. A report goes to the
/// handler of its type; the default handlers print to standard output and to the debugger. Single
/// ids, or every report, can be switched off.
///
/// Thread safety: reportFailure from any thread, while no thread changes the handlers or the
/// switches: those are plain process-wide state, not locked, and belong to set-up. The default
/// handlers print in pieces, so two threads' reports may interleave.
class HV_COMMON_API Error
{
public:
    /// The two kinds of report, each with its own handler.
    enum Type
    {
        TYPE_WARN = 0,
        TYPE_ASSERT = 1
    };

    /// Receives one report; message is null when the report had no format.
    typedef void (*MessageHandler)(int id, const char* file, int line, const char* message);

    /// False, with no output, when id is switched off (or type is not a Type). Otherwise formats the
    /// message (printf rules, cut to 1023 characters), passes it to the handler of type when there is
    /// one, and returns true.
    static bool reportFailure(Type type, int id, const char* file, int line, const char* format, ...)
        HV_PRINTF_FORMAT(5, 6);

    /// Replaces the handler of type; null silences that type. Values outside Type are ignored.
    static void setMessageHandler(Type type, MessageHandler handler);

    /// Restores the printing handler of type; values outside Type do nothing.
    static void resetMessageHandler(Type type);

    /// False silences every report until set true again; the per-id switches are kept.
    static void setAllEnabled(bool enabled);

    /// False switches id off, true switches it on again.
    static void setEnabled(int id, bool enabled);

private:
    static bool isEnabled(int id);

    static MessageHandler m_messageHandlers[2];
    static bool m_areAllEnabled;
    /// An id is off while it is a key; the mapped value carries no meaning.
    static std::map<int, int> m_disabledIds;
};

} // namespace holvek::common
