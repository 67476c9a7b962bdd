/*
 * Writes messages to standard error and flushes after each one. Debugger text is written only
 * while a tracer is attached, which is looked up again on every call, so attaching or detaching
 * midway takes effect.
 */
#include "holvek/platform/Console.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace holvek::platform
{

namespace
{

// A debugger on Linux is a tracer: /proc/self/status names it by a nonzero TracerPid.
bool isDebuggerAttached()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return false;
    char line[256];
    long tracer = 0;
    while (std::fgets(line, sizeof line, status))
    {
        if (std::strncmp(line, "TracerPid:", 10) == 0)
        {
            // strtol skips the blank after the colon and stops at the line end.
            tracer = std::strtol(line + 10, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return tracer != 0;
}

} // namespace

void showErrorMessageBox(const char* text, const char* caption)
{
    // No line end is added; the text must bring its own.
    std::fprintf(stderr, "%s: %s", caption ? caption : "", text ? text : "");
    std::fflush(stderr);
}

void outputDebugString(const char* text)
{
    if (text && isDebuggerAttached())
    {
        std::fputs(text, stderr);
        std::fflush(stderr);
    }
}

} // namespace holvek::platform
