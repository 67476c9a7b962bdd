#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

namespace holvek::calibrate
{

// "holvek-calibrate: <message>" on standard error, with a newline.
inline void error(const char* format, ...)
{
    std::fflush(stdout);
    std::fputs("holvek-calibrate: ", stderr);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// True, with "<problem>: nothing is calibrated" on standard error, when a step's setting-up found a
// problem (settings file or tracked target) that stops it before anything is written.
inline bool stoppedBy(const std::string& problem)
{
    if (problem.empty())
        return false;
    error("%s: nothing is calibrated", problem.c_str());
    return true;
}

// The end of the message that refuses a result beyond its limit: what --force made of it.
inline const char* forceOutcome(bool force)
{
    return force ? ": written anyway (--force)" : ": nothing is written (--write --force writes it anyway)";
}

// True, with where --write would save the result, when the step was not asked to write it.
inline bool notAskedToWrite(bool write, const std::string& path)
{
    if (write)
        return false;
    std::printf("Not written (give --write to save it into %s).\n", path.c_str());
    return true;
}

} // namespace holvek::calibrate
