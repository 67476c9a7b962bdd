#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

// Copies into the fixed-size character fields of the Windows structures, for both backends.

namespace holvek::platform::detail
{

// Copies at most N - 1 characters of text into target and always terminates it.
template <std::size_t N> void copyText(char (&target)[N], std::string_view text)
{
    static_assert(N > 0, "a field without room for the terminator");
    const std::size_t length = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

// The same from another fixed-size field, which is read no further than its own size even when the
// system left it unterminated.
template <std::size_t N, std::size_t M> void copyText(char (&target)[N], const char (&source)[M])
{
    copyText(target, std::string_view(source, strnlen(source, M)));
}

} // namespace holvek::platform::detail
