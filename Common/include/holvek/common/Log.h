#pragma once

#include "holvek/common/CommonExport.h"
#include "holvek/common/FormatCheck.h"

#include <cstdio>

namespace holvek::common
{

/// The process's one log file, opened by the application and written by every library of the kit.
/// Each entry is one line "[<label>] <message>"; entries above the log's level are dropped, and
/// error entries can also be shown in a message box.
///
/// Thread safety: log may be called from any thread: entries are written one at a time (a
/// process-wide lock holds the write and the bookkeeping that cuts a failed write back to whole
/// lines). create, close and the message-box switch run while no other thread writes.
class HV_COMMON_API Log
{
public:
    /// The type of an entry and the level of the log: an entry is written when its type is at most
    /// the level.
    enum EntryType
    {
        ENTRY_ERROR = 0,   ///< "ERR "
        ENTRY_WARNING = 1, ///< "WARN"
        ENTRY_INFO = 2     ///< "INFO"
    };

    /// Returns the existing log unchanged. Otherwise opens a log on fileName (with the settings
    /// file's log directory in front of it when useLogDirectory is true; reading the settings may
    /// copy the machine-wide file into the user's profile, see Settings::load) at the given level; the
    /// folder of the file is created with all missing parents. A file that cannot be opened still
    /// gives a log, whose entries then all return 0. Null only when memory runs out.
    static Log* create(const char* fileName, EntryType level, bool useLogDirectory);

    /// The log, or null before create and after close.
    static Log* get();

    /// Closes the file and deletes the log; harmless without one.
    static void close();

    /// Writes one entry (printf rules, the message cut at 8191 characters, a newline added when the
    /// line has none) and flushes it. Returns the characters of the line, or 0 when the level drops
    /// the entry, the type is not an EntryType, or the write fails.
    int log(EntryType type, const char* format, ...) HV_PRINTF_FORMAT(3, 4);

    /// Whether error entries also appear in a message box with the caption "HV Error"; false at first.
    ///@{
    bool useMessageBox() const { return m_useMessageBox; }
    void setUseMessageBox(bool use) { m_useMessageBox = use; }
    ///@}

    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

protected:
    /// Opens (and empties) the file; instances come only from create.
    Log(const char* fileName, EntryType level);
    virtual ~Log();

private:
    std::FILE* m_stream;
    EntryType m_level;
    bool m_useMessageBox;
    // Bytes of whole entries in the file: a write that fails part-way is cut back to here. -1 once
    // a cut failed.
    long long m_wholeLength;
    // The cut failed too: the next entry starts with a newline of its own.
    bool m_torn;

    static Log* s_instance;
};

} // namespace holvek::common
