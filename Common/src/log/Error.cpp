#include "holvek/common/Error.h"

#include "holvek/platform/Console.h"
#include "holvek/shared/NoThrow.h"

#include <cstdarg>
#include <cstdio>

namespace holvek::common
{

namespace
{

const int TYPE_COUNT = 2;
// The formatted message and each piece for the debugger fit this buffer, terminator included.
const int REPORT_BUFFER_SIZE = 1024;

const char* const PREFIXES[TYPE_COUNT] = {"HV_WARN (%#.8x): ", "HV_ASSERT (%#.8x): "};
const char* const LOCATION_FORMAT = "\nFound at %s, line %d.\n";

bool isType(Error::Type type)
{
    return type >= 0 && type < TYPE_COUNT;
}

// The id is shown as its bit pattern: "%#.8x" of 7 is 0x00000007, of 0 eight zeros without 0x.
void printReport(const char* prefix, int id, const char* file, int line, const char* message)
{
    const char* location = file ? file : "(null)";
    unsigned int bits = static_cast<unsigned int>(id);

    std::printf(prefix, bits);
    if (message)
        std::printf("%s", message);
    std::printf(LOCATION_FORMAT, location, line);

    char piece[REPORT_BUFFER_SIZE];
    std::snprintf(piece, sizeof piece, prefix, bits);
    platform::outputDebugString(piece);
    if (message)
        platform::outputDebugString(message);
    std::snprintf(piece, sizeof piece, LOCATION_FORMAT, location, line);
    platform::outputDebugString(piece);
}

void printWarning(int id, const char* file, int line, const char* message)
{
    printReport(PREFIXES[Error::TYPE_WARN], id, file, line, message);
}

void printAssertion(int id, const char* file, int line, const char* message)
{
    printReport(PREFIXES[Error::TYPE_ASSERT], id, file, line, message);
}

const Error::MessageHandler DEFAULT_HANDLERS[TYPE_COUNT] = {printWarning, printAssertion};

} // namespace

Error::MessageHandler Error::m_messageHandlers[2] = {printWarning, printAssertion};
bool Error::m_areAllEnabled = true;
std::map<int, int> Error::m_disabledIds;

bool Error::reportFailure(Type type, int id, const char* file, int line, const char* format, ...)
{
    if (!isType(type) || !isEnabled(id))
        return false;

    char buffer[REPORT_BUFFER_SIZE];
    const char* message = nullptr;
    if (format)
    {
        buffer[0] = '\0';
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(buffer, sizeof buffer, format, arguments);
        va_end(arguments);
        // A runtime that does not terminate a cut result is still held to the buffer.
        buffer[sizeof buffer - 1] = '\0';
        message = buffer;
    }

    if (MessageHandler handler = m_messageHandlers[type])
        handler(id, file, line, message);
    return true;
}

void Error::setMessageHandler(Type type, MessageHandler handler)
{
    if (isType(type))
        m_messageHandlers[type] = handler;
}

void Error::resetMessageHandler(Type type)
{
    if (isType(type))
        m_messageHandlers[type] = DEFAULT_HANDLERS[type];
}

void Error::setAllEnabled(bool enabled)
{
    m_areAllEnabled = enabled;
}

void Error::setEnabled(int id, bool enabled)
{
    // Out of memory: the id stays on, which loses no report.
    shared::noThrow(
        [&]
        {
            if (enabled)
                m_disabledIds.erase(id);
            else
                m_disabledIds.emplace(id, 0);
        });
}

bool Error::isEnabled(int id)
{
    return m_areAllEnabled && m_disabledIds.find(id) == m_disabledIds.end();
}

} // namespace holvek::common
