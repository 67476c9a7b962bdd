/*
 * Converts numbers to and from attribute text independently of the C locale, and finds, creates
 * and fills XML elements. The parsers write their output only on success, so a caller's default
 * survives bad text. The attribute setters skip a null element, which lets a failed element lookup
 * be passed straight to them.
 */
#include "XmlValue.h"

#include "holvek/internal/TiXmlUtil.h"

#include <tinyxml.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace holvek::internal::detail
{

namespace
{

// The cast is needed because std::isspace is undefined for negative char values, such as bytes
// above 127 where char is signed.
const char* skipBlanks(const char* text)
{
    while (*text && std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    return text;
}

} // namespace

bool parseInt(const char* text, int& value)
{
    if (!text)
        return false;
    text = skipBlanks(text);
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    // At least one digit must follow the sign, so "", "-" and "+ 5" all fail here.
    if (!std::isdigit(static_cast<unsigned char>(*text)))
        return false;
    // Accumulated as a negative number, whose range includes INT_MIN.
    long long result = 0;
    const long long limit = negative ? static_cast<long long>(std::numeric_limits<int>::min())
                                     : -static_cast<long long>(std::numeric_limits<int>::max());
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text)
    {
        // For "42" the result goes 0, -4, -42 and is negated at the end. Testing the limit after
        // each digit stops long input before long long can overflow: "2147483648" fails, while
        // "-2147483648" just fits.
        result = result * 10 - (*text - '0');
        if (result < limit)
            return false;
    }
    // Text after the digits is ignored, so "12px" yields 12.
    value = static_cast<int>(negative ? result : -result);
    return true;
}

bool parseFloat(const char* text, float& value)
{
    if (!text)
        return false;
    // A plus before a minus is kept, so that "+-5" is refused instead of being read as -5.
    text = skipBlanks(text);
    // from_chars takes a minus sign but no plus sign.
    if (*text == '+' && text[1] != '-')
        ++text;
    double number = 0.0;
    std::from_chars_result result = std::from_chars(text, text + std::strlen(text), number);
    // from_chars accepts "inf" and "nan" without an error, hence the separate finiteness test. The
    // range is checked before narrowing, because converting an out-of-range double to float is
    // undefined.
    if (result.ec != std::errc() || !std::isfinite(number) ||
        std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    value = static_cast<float>(number);
    return true;
}

std::string formatFloat(float value)
{
    // "%f" of a float: the value widened to double, six digits after the point. 64 characters
    // hold the largest float (39 digits before the point).
    char buffer[64];
    std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 6);
    // to_chars writes no terminator, so the end comes from result.ptr. The default 0.06f comes out
    // as "0.060000".
    return std::string(buffer, result.ptr);
}

void setFloatAttribute(TiXmlElement* element, const char* name, float value)
{
    if (element && name && *name)
        element->SetAttribute(name, formatFloat(value).c_str());
}

void setIntAttribute(TiXmlElement* element, const char* name, int value)
{
    if (element && name && *name)
        element->SetAttribute(name, value);
}

void setTextAttribute(TiXmlElement* element, const char* name, const char* text)
{
    if (element && name && *name)
        element->SetAttribute(name, text ? text : "");
}

// Returns null for an empty path or at the first step that yields no element. With create,
// elements made by earlier steps stay in the tree.
TiXmlElement* findElement(TiXmlNode* node, std::initializer_list<const char*> path, bool create)
{
    TiXmlElement* element = nullptr;
    for (const char* name : path)
    {
        element = TiXmlUtil::getChildElement(node, name, create);
        if (!element)
            return nullptr;
        node = element;
    }
    return element;
}

TiXmlElement* appendElement(TiXmlNode* parent, const char* name)
{
    // LinkEndChild takes ownership of the new element, so it must not be deleted here. The parent
    // must not be null.
    TiXmlNode* child = parent->LinkEndChild(new TiXmlElement(name));
    return child ? child->ToElement() : nullptr;
}

} // namespace holvek::internal::detail
