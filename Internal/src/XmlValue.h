#pragma once

#include <initializer_list>
#include <string>

class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

// The number encodings of the settings file, written and read without the C locale's help
// (an application that switched LC_NUMERIC to a comma locale must still get "0.060000"),
// and the small element-building steps the sections share.

namespace holvek::internal::detail
{

// A leading decimal integer after optional blanks and sign; false for no digits or a value
// outside int (the value is then left alone).
bool parseInt(const char* text, int& value);

// A decimal number after optional blanks and sign, narrowed to float; false for no number, a
// value beyond float's range, infinity or NaN.
bool parseFloat(const char* text, float& value);

// printf "%f" in the "C" locale: six digits after the point.
std::string formatFloat(float value);

void setFloatAttribute(TiXmlElement* element, const char* name, float value);
void setIntAttribute(TiXmlElement* element, const char* name, int value);
// A null text is written as the empty text.
void setTextAttribute(TiXmlElement* element, const char* name, const char* text);

// Walks (and with create, builds) a path of child elements from node: {"Settings", "Hardware"}.
TiXmlElement* findElement(TiXmlNode* node, std::initializer_list<const char*> path, bool create);

// A new element of that name appended as the last child of parent.
TiXmlElement* appendElement(TiXmlNode* parent, const char* name);

} // namespace holvek::internal::detail
