/*
 * Reads the Windows performance counter and turns the thread's last error into text.
 */
#include "holvek/platform/Clock.h"

#include "WindowsApi.h"

#include <cstdio>

namespace holvek::platform
{

bool queryPerformanceFrequency(long long& ticksPerSecond)
{
    LARGE_INTEGER frequency;
    if (!QueryPerformanceFrequency(&frequency))
        return false;
    ticksPerSecond = frequency.QuadPart;
    return true;
}

bool queryPerformanceCounter(long long& ticks)
{
    LARGE_INTEGER counter;
    // Seeded with the caller's value, so a failing call that writes nothing leaves ticks as it
    // was.
    counter.QuadPart = ticks;
    BOOL read = QueryPerformanceCounter(&counter);
    ticks = counter.QuadPart;
    return read != FALSE;
}

std::string lastErrorMessage()
{
    // Fetched before anything else, since later system calls may replace the thread's last error.
    DWORD error = GetLastError();
    char buffer[512] = {};
    // No insert arguments are passed, so placeholders such as %1 must stay as plain text.
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, buffer,
                                  sizeof buffer, nullptr);
    // A code without a system message still yields text, for example "error 12345".
    if (length == 0)
    {
        std::snprintf(buffer, sizeof buffer, "error %lu", static_cast<unsigned long>(error));
        return buffer;
    }
    // System messages end in "\r\n"; callers add their own line end, as with the POSIX text.
    std::string text(buffer, length);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace holvek::platform
