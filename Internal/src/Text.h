#pragma once

#include <cstddef>
#include <cstring>

// Byte-wise text helpers shared by the path resolver and the sections.

namespace holvek::internal::detail
{

// Whole-text comparison after C-runtime tolower on each byte; false when either is null.
bool equalsIgnoringCase(const char* first, const char* second);

// Copies text into a field of fieldSize characters, cutting it to fieldSize - 1 plus the
// terminator. A null text or field, or a zero size, changes nothing.
void copyText(char* field, std::size_t fieldSize, const char* text);

// The length of text in a field of size characters that need not be terminated.
std::size_t boundedLength(const char* text, std::size_t size);

enum class WordCase
{
    EXACT,
    IGNORED
};

// The fixed words of an enumeration in the settings file, indexed by enumerator value: the
// index of text among words (compared whole), or -1 when it is not there or text is null.
template <std::size_t Count>
int indexOfWord(const char* const (&words)[Count], const char* text, WordCase wordCase = WordCase::EXACT)
{
    if (!text)
        return -1;
    for (std::size_t index = 0; index < Count; ++index)
    {
        if (wordCase == WordCase::EXACT ? std::strcmp(words[index], text) == 0 : equalsIgnoringCase(words[index], text))
            return static_cast<int>(index);
    }
    return -1;
}

// words[index], or fallback for a value outside the table.
template <std::size_t Count> const char* wordAt(const char* const (&words)[Count], int index, const char* fallback)
{
    return index >= 0 && static_cast<std::size_t>(index) < Count ? words[index] : fallback;
}

} // namespace holvek::internal::detail
