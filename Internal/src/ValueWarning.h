#pragma once

class TiXmlElement;

// Telling the user about a settings value that cannot be used (see SettingsWarnings).

namespace holvek::internal::detail
{

// "Settings file "<file>", element Settings/.../Device[@name="D"]/Target[@name="T"]: attribute
// <attribute>="<value>" <problem>." (rows would mislead: the document is parsed from its own
// written text, see loadDocumentFile).
void warnValue(const TiXmlElement* element, const char* attribute, const char* problem);

// What is wrong with a number's text, or null: no number at all, or something other than blanks
// after the number that parseFloat (parseInt when integer) reads from its start. Null for a null
// or blank text (nothing was meant).
const char* numberProblem(const char* text, bool integer);

} // namespace holvek::internal::detail
