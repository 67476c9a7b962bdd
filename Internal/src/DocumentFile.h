#pragma once

#include "holvek/internal/Settings.h"

#include <cstddef>
#include <string>

class TiXmlDocument;

// Reading and writing the settings document as a whole file, named by the document's value.

namespace holvek::internal::detail
{

// Settings files are small; anything larger or nested deeper is refused before it is parsed.
constexpr std::size_t MAX_DOCUMENT_BYTES = 1024 * 1024;
constexpr int MAX_DOCUMENT_NESTING = 64;

// Why a file did not load: the kind and the reason in words (see Settings::getLoadFailureReason).
// A file refused before it is parsed (too large, nested too deep, a multi-byte character cut short)
// or one whose saved text would not load back is MALFORMED, the reason saying which.
struct LoadFailure
{
    Settings::LoadFailure kind = Settings::LOAD_FAILURE_NONE;
    std::string reason;
};

// Replaces the content of document with the parsed file. On any failure the document is left
// empty, never half-filled, the result is false and failure, when given, says why.
// What loads is what a save writes back: a declaration is kept only when it is well formed (and
// only the first at the top), and the document is the one its own saved text parses to.
bool loadDocumentFile(TiXmlDocument& document, LoadFailure* failure = nullptr);

// loadDocumentFile on text already read (line ends as in the file).
bool parseDocumentText(TiXmlDocument& document, std::string text, LoadFailure* failure = nullptr);

// The text a save writes for the document (line ends as '\n').
std::string documentText(const TiXmlDocument& document);

// Writes the whole document to a temporary file beside its target, flushes it to the disk, checks
// that it loads back to the same text, then moves it over the target in one step. A target that
// exists but does not load is first kept as "<target>.bak". Temporary files of this target left
// by processes that have ended are removed. On failure the temporary file is removed, the target
// is left exactly as it was, and the result is false.
bool saveDocumentFile(const TiXmlDocument& document);

// saveDocumentFile for a save() of the document or a section: false without a document;
// clears dirty on success.
bool saveDocument(const TiXmlDocument* document, bool& dirty);

} // namespace holvek::internal::detail
