/*
 * Compares, copies and measures byte text in the caller's own buffers.
 */
#include "Text.h"

#include <cctype>
#include <cstring>

namespace holvek::internal::detail
{

bool equalsIgnoringCase(const char* first, const char* second)
{
    if (!first || !second)
        return false;
    for (; *first && *second; ++first, ++second)
    {
        if (std::tolower(static_cast<unsigned char>(*first)) != std::tolower(static_cast<unsigned char>(*second)))
            return false;
    }
    // At least one text has ended, so they are equal only if both have: "on" against "one"
    // compares the terminator with 'e'.
    return *first == *second;
}

void copyText(char* field, std::size_t fieldSize, const char* text)
{
    if (!field || !text || fieldSize == 0)
        return;
    std::size_t length = std::strlen(text);
    // A field of 4 given "Win32" receives "Win" and the terminator.
    if (length > fieldSize - 1)
        length = fieldSize - 1;
    // memmove allows text to overlap the field.
    std::memmove(field, text, length);
    field[length] = '\0';
}

std::size_t boundedLength(const char* text, std::size_t size)
{
    const void* end = std::memchr(text, '\0', size);
    return end ? static_cast<std::size_t>(static_cast<const char*>(end) - text) : size;
}

} // namespace holvek::internal::detail
