#pragma once

// For the test plug-ins, which the kit loads at run time: each call they see is appended as one
// line to the journal file named by HOLVEK_TEST_PLUGIN_JOURNAL, so a test reads back what was
// called, how often and in which order, even after the library is unloaded. Header-only: a test
// plug-in links nothing of the tests or the kit.

#include <cstdarg>
#include <cstdio>
#include <string>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace holvek::test
{

inline const char* const PLUGIN_JOURNAL_VARIABLE = "HOLVEK_TEST_PLUGIN_JOURNAL";

// Appends one line (printf rules, newline added); nothing when the variable is unset.
inline void writeJournal(const char* format, ...)
{
#if defined(_WIN32)
    // The process environment, which every C runtime in the process shares.
    char path[1024];
    const DWORD length = GetEnvironmentVariableA(PLUGIN_JOURNAL_VARIABLE, path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return;
#else
    const char* path = std::getenv(PLUGIN_JOURNAL_VARIABLE);
    if (!path || !*path)
        return;
#endif
    std::FILE* file = std::fopen(path, "a");
    if (!file)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(file, format, arguments);
    va_end(arguments);
    std::fputc('\n', file);
    std::fclose(file);
}

} // namespace holvek::test
