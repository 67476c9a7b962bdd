#pragma once

#include "holvek/internal/Settings.h"

#include <string>

class TiXmlDocument;

// Reading and writing the settings document as a whole file, named by the document's value.

namespace holvek::internal::detail
{

// Why a file did not load: the kind and the reason in words (see Settings::getLoadFailureReason).
struct LoadFailure
{
    Settings::LoadFailure kind = Settings::LOAD_FAILURE_NONE;
    std::string reason;
};

// Replaces the content of document with the parsed file. On any failure (missing, unreadable,
// empty or malformed file) the document is left empty, never half-filled, the result is false and
// failure, when given, says why.
bool loadDocumentFile(TiXmlDocument& document, LoadFailure* failure = nullptr);

// Writes the whole document to a temporary file beside its target, then moves it over the
// target in one step. On failure the temporary file is removed, the target is left exactly as it
// was, and the result is false.
bool saveDocumentFile(const TiXmlDocument& document);

// saveDocumentFile for a save() of the document or a section: false without a document;
// clears dirty on success.
bool saveDocument(const TiXmlDocument* document, bool& dirty);

} // namespace holvek::internal::detail
