/*
 * Reads the performance counter and its frequency, and turns Windows error codes into text. Two
 * counter values subtracted and divided by the frequency give seconds.
 */
#include "holvek/platform/Clock.h"

#include "SystemErrorText.h"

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
    // Starts from the caller's value, so that a failed call never copies an uninitialised counter
    // into ticks.
    counter.QuadPart = ticks;
    BOOL read = QueryPerformanceCounter(&counter);
    ticks = counter.QuadPart;
    return read != FALSE;
}

bool detail::systemErrorText(DWORD code, std::string& text)
{
    char* buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in buffer, hence
    // the cast; LocalFree must release it.
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
    const bool found = length && buffer;
    if (found)
        text.assign(buffer, length);
    if (buffer)
        LocalFree(buffer);
    // System messages end in "\r\n"; callers add their own line end, as with the POSIX text.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return found;
}

std::string lastErrorMessage()
{
    // Fetched before anything else, since later system calls may overwrite the thread's error
    // code.
    const DWORD error = GetLastError();
    std::string text;
    if (!detail::systemErrorText(error, text))
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "error %lu", static_cast<unsigned long>(error));
        return buffer;
    }
    return text;
}

} // namespace holvek::platform
