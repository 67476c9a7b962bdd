/*
 * Rewrites both slash kinds to the native one and drops repeats in a single pass, also at the
 * start: on POSIX "\\a/\b" becomes "/a/b".
 */
#include "holvek/platform/FileSystem.h"

namespace holvek::platform
{

std::string normalizeSeparators(const std::string& path)
{
    const char native = pathSeparator();
    std::string result;
    result.reserve(path.size());
    for (char c : path)
    {
        const char separator = c == '/' || c == '\\' ? native : c;
        if (separator == native && !result.empty() && result.back() == native)
            continue;
        result += separator;
    }
    return result;
}

} // namespace holvek::platform
