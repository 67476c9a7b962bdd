#pragma once

#include <cstddef>
#include <string>

// Checks of a settings file's text made before the XML parser sees it, for the two things the
// parser does not survive: a multi-byte character cut short (it copies the character's full
// length, past the end of the text) and deep nesting (it recurses once per open element).

namespace holvek::internal::detail
{

// The offset of the first character the parser would read as longer than the bytes that follow
// it: a lead byte 0xC0-0xF4 without its 1 to 3 continuation bytes (0x80-0xBF), or a byte-order
// mark (or U+FFFE, U+FFFF, which the parser skips like one) anywhere but at the start. npos when
// there is none. After this check the parser reads the text the same way in each of its encodings.
std::size_t findBrokenCharacter(const std::string& text);

// An upper bound of the element nesting the parser reaches on text, which has passed
// findBrokenCharacter. It follows the parser's own reading of markup (quoted attribute values,
// character references, comments, CDATA, declarations), so nothing it takes for text or a value
// can hide an element the parser opens. Stops counting once the bound passes limit.
int nestingBound(const std::string& text, int limit);

} // namespace holvek::internal::detail
