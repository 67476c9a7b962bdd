#pragma once

#include <cstddef>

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

} // namespace holvek::internal::detail
