#pragma once

#include <cstdarg>
#include <cstdio>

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

} // namespace holvek::calibrate
