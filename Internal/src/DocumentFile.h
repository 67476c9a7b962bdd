#pragma once

class TiXmlDocument;

// Reading and writing the settings document as a whole file, named by the document's value.

namespace holvek::internal::detail
{

// Replaces the content of document with the parsed file. On any failure (missing, unreadable,
// empty or malformed file) the document is left empty, never half-filled, and the result is false.
bool loadDocumentFile(TiXmlDocument& document);

// Writes the whole document to a temporary file beside its target, then moves it over the
// target in one step. On failure the temporary file is removed, the target is left exactly as it
// was, and the result is false.
bool saveDocumentFile(const TiXmlDocument& document);

// saveDocumentFile for a save() of the document or a section: false without a document;
// clears dirty on success.
bool saveDocument(const TiXmlDocument* document, bool& dirty);

} // namespace holvek::internal::detail
