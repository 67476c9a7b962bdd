#include "holvek/common/Log.h"
#include "holvek/common/Version.h"

#include "holvek/internal/Settings.h"

#include "holvek/platform/Console.h"
#include "holvek/platform/FileSystem.h"
#include "holvek/shared/NoThrow.h"

#include <cstdarg>
#include <cstring>
#include <mutex>
#include <string>

namespace holvek::common
{

namespace
{

const char* const LABELS[] = {"ERR ", "WARN", "INFO"};
const std::size_t LABEL_LENGTH = 4;
const std::size_t PREFIX_LENGTH = LABEL_LENGTH + 3; // "[", the label, "] "
const std::size_t MESSAGE_LIMIT = 8191;

// Writes "[<label>] " and the message formatted from format into line, which holds
// PREFIX_LENGTH + MESSAGE_LIMIT + 2 characters, and returns the length.
std::size_t formatLine(char* line, Log::EntryType type, const char* format, va_list arguments)
{
    line[0] = '[';
    std::memcpy(line + 1, LABELS[type], LABEL_LENGTH);
    line[LABEL_LENGTH + 1] = ']';
    line[LABEL_LENGTH + 2] = ' ';
    char* message = line + PREFIX_LENGTH;
    message[0] = '\0';
    int formatted = format ? std::vsnprintf(message, MESSAGE_LIMIT + 1, format, arguments) : 0;
    // A runtime that reports a cut result as -1 may also leave it unterminated.
    message[MESSAGE_LIMIT] = '\0';
    std::size_t messageLength = formatted < 0 ? std::strlen(message) : static_cast<std::size_t>(formatted);
    if (messageLength > MESSAGE_LIMIT)
        messageLength = MESSAGE_LIMIT;
    return PREFIX_LENGTH + messageLength;
}

// Entries come from any thread (the application's, a capture thread, settings warnings): the write
// and the bookkeeping of whole entries that follows it are taken one entry at a time. A plain lock of
// the C++ runtime: set up when the library loads and never torn down (its destructor does nothing),
// so it is there for every entry, and a fraction of the cost of the system's recursive, robust
// mutex, whose extras an entry never needs (it locks once, and nothing it calls while locked can end
// its thread).
std::mutex s_entryMutex;

} // namespace

Log* Log::s_instance = nullptr;

Log::Log(const char* fileName, EntryType level)
    : m_stream(nullptr), m_level(level), m_useMessageBox(false), m_wholeLength(0), m_torn(false)
{
    // The file's folder is the file name followed by "..", which canonicalisation resolves.
    std::string folder;
    if (platform::canonicalizePath(platform::normalizeSeparators(std::string(fileName) + "\\.."), folder))
        platform::createDirectories(folder);
    m_stream = platform::openSharedFileForWriting(fileName);
    // Unbuffered: entries go to the system past the stream, one write each, so nothing may wait in a
    // buffer of the stream's own (nor anything of a failed entry, to be written later).
    if (m_stream)
        std::setvbuf(m_stream, nullptr, _IONBF, 0);
}

Log::~Log()
{
    if (m_stream)
        std::fclose(m_stream);
}

Log* Log::create(const char* fileName, EntryType level, bool useLogDirectory)
{
    if (s_instance)
        return s_instance;
    return shared::noThrow<Log*>(nullptr,
                                 [&]
                                 {
                                     std::string path = fileName ? fileName : "";
                                     if (useLogDirectory)
                                     {
                                         // Plain concatenation: the directory carries its own
                                         // trailing separator.
                                         internal::Settings settings(true);
                                         const char* directory = settings.getLogFileDirectory();
                                         path.insert(0, directory ? directory : "");
                                     }
                                     s_instance = new Log(path.c_str(), level);
                                     // Whoever reads a log first wants to know which kit wrote it.
                                     s_instance->log(ENTRY_INFO, "Holvek SDK %s", holvek::version());
                                     return s_instance;
                                 });
}

Log* Log::get()
{
    return s_instance;
}

void Log::close()
{
    delete s_instance;
    s_instance = nullptr;
}

int Log::log(EntryType type, const char* format, ...)
{
    if (type < ENTRY_ERROR || type > ENTRY_INFO || type > m_level)
        return 0;

    // One more for the newline that starts an entry after a torn one.
    char buffer[1 + PREFIX_LENGTH + MESSAGE_LIMIT + 2];
    char* line = buffer + 1;
    va_list arguments;
    va_start(arguments, format);
    std::size_t length = formatLine(line, type, format, arguments);
    va_end(arguments);
    if (line[length - 1] != '\n')
        line[length++] = '\n';
    line[length] = '\0';

    bool written = false;
    if (m_stream)
    {
        // A lock the runtime refuses (it never does in practice) drops the entry.
        shared::noThrow(
            [&]
            {
                std::lock_guard<std::mutex> entries(s_entryMutex);
                const char* text = line;
                std::size_t size = length;
                if (m_torn)
                {
                    buffer[0] = '\n';
                    text = buffer;
                    ++size;
                }
                // One write of the whole line straight to the system (the stream keeps no buffer):
                // the entry is flushed once the call returns.
                written = platform::writeOpenFile(m_stream, text, size);
                if (written)
                {
                    if (m_wholeLength >= 0)
                        m_wholeLength = platform::lengthAfterWrite(m_stream, m_wholeLength, size);
                    m_torn = false;
                }
                else if (!platform::truncateOpenFile(m_stream, m_wholeLength))
                {
                    // Whole or absent: what part of the entry reached the file is cut off again.
                    // Should that fail, the length of whole entries is no longer known (no later cut
                    // is tried) and the next entry begins on a line of its own.
                    m_wholeLength = -1;
                    m_torn = true;
                }
            });
    }
    // The box appears whether or not the file took the line.
    if (m_useMessageBox && type == ENTRY_ERROR)
        platform::showErrorMessageBox(line, "HV Error");
    return written ? static_cast<int>(length) : 0;
}

} // namespace holvek::common
