/*
 * Reads typed values from TinyXML attributes and writes them back: single values, vectors spread
 * over x, y, z and w, and matrices spread over m00, m01 and so on. The overloads that take a type
 * turn it into a size and go through the vector or matrix methods, one component at a time. A
 * number that is missing or cannot be read leaves the caller's variable as it was, so defaults
 * belong there before the call. Numbers with a problem are also reported through warnValue.
 */
#include "holvek/internal/TiXmlUtil.h"

#include "NoThrow.h"
#include "Text.h"
#include "ValueWarning.h"
#include "XmlValue.h"

#include <tinyxml.h>

#include <cctype>

namespace holvek::internal
{

const unsigned int TiXmlUtil::TEXT_FIELD_SIZE;

namespace
{

const char* const VECTOR_NAMES[] = {"x", "y", "z", "w"};
const char* const TRUE_WORDS[] = {"true", "t", "yes", "y", "on", "enabled", "1"};

// True for empty text as well; the text must not be null.
bool isBlank(const char* text)
{
    for (; *text; ++text)
        if (!std::isspace(static_cast<unsigned char>(*text)))
            return false;
    return true;
}

// "m<row><column>", both digits counted from 0.
void matrixName(int row, int column, char (&name)[4])
{
    // Each index becomes one digit, so row 1, column 2 gives "m12". This holds for indices up to
    // 9; the orders used here stop at 4.
    name[0] = 'm';
    name[1] = static_cast<char>('0' + row);
    name[2] = static_cast<char>('0' + column);
    name[3] = '\0';
}

void readFloat(const TiXmlElement* element, const char* name, float& value)
{
    const char* text = element->Attribute(name);
    float parsed = 0.0f;
    const bool read = detail::parseFloat(text, parsed);
    if (read)
        value = parsed;
    // Form and range are judged apart. numberProblem finds text that is not a clean number; text
    // it accepts but parseFloat refuses is out of range. It also accepts blank text, so isBlank
    // keeps an empty attribute from being reported as too large.
    if (const char* problem = detail::numberProblem(text, false))
        detail::warnValue(element, name, problem);
    else if (!read && text && !isBlank(text))
        detail::warnValue(element, name, "is beyond the range of a float, so it is not used");
}

// A vector's component count or a matrix's order; size 0 for an unknown type.
bool isMatrix(TiXmlUtil::AttributeType type, int& size)
{
    switch (type)
    {
    case TiXmlUtil::TYPE_VECTOR2:
    case TiXmlUtil::TYPE_VECTOR3:
    case TiXmlUtil::TYPE_VECTOR4:
        // Relies on the enumerators being consecutive: TYPE_VECTOR3 lies one past TYPE_VECTOR2 and
        // gives 3. The matrix case counts the same way from 3.
        size = 2 + (type - TiXmlUtil::TYPE_VECTOR2);
        return false;
    case TiXmlUtil::TYPE_MATRIX3:
    case TiXmlUtil::TYPE_MATRIX4:
        size = 3 + (type - TiXmlUtil::TYPE_MATRIX3);
        return true;
    }
    size = 0;
    return false;
}

bool isTrueWord(const char* text)
{
    for (const char* word : TRUE_WORDS)
    {
        // equalsIgnoringCase is false for null, so a missing attribute needs no check of its own.
        if (detail::equalsIgnoringCase(text, word))
            return true;
    }
    return false;
}

} // namespace

TiXmlElement* TiXmlUtil::getChildElement(TiXmlNode* parent, const char* name, bool create)
{
    // An empty name is refused too, so no nameless element can be created.
    if (!parent || !name || !*name)
        return nullptr;
    return detail::noThrow(static_cast<TiXmlElement*>(nullptr),
                           [&]
                           {
                               // With several children of this name the first one is returned; a
                               // new one is appended only when there is none and create is set.
                               TiXmlElement* child = parent->FirstChildElement(name);
                               if (!child && create)
                                   child = detail::appendElement(parent, name);
                               return child;
                           });
}

void TiXmlUtil::getAttribute(const TiXmlElement* element, const char* name, int& value)
{
    if (!element || !name)
        return;
    const char* text = element->Attribute(name);
    int parsed = 0;
    const bool read = detail::parseInt(text, parsed);
    if (read)
        value = parsed;
    // Same split as in readFloat: first the form of the text, then the range of an int.
    if (const char* problem = detail::numberProblem(text, true))
        detail::warnValue(element, name, problem);
    else if (!read && text && !isBlank(text))
        detail::warnValue(element, name, "is beyond the range of an int, so it is not used");
}

void TiXmlUtil::getAttribute(const TiXmlElement* element, const char* name, float& value)
{
    if (element && name)
        readFloat(element, name, value);
}

void TiXmlUtil::getAttribute(const TiXmlElement* element, const char* name, char* value)
{
    if (element && name)
        detail::copyText(value, TEXT_FIELD_SIZE, element->Attribute(name));
}

void TiXmlUtil::getAttribute(const TiXmlElement* element, const char* name, bool& value)
{
    if (!element || !name)
        return;
    // Whole-text match without trimming: " true" is false. A missing attribute is false too.
    value = isTrueWord(element->Attribute(name));
}

void TiXmlUtil::setAttribute(TiXmlElement* element, const char* name, bool value)
{
    detail::noThrow([&] { detail::setTextAttribute(element, name, value ? "true" : "false"); });
}

void TiXmlUtil::getAttribute(const TiXmlElement* element, AttributeType type, float* values)
{
    // An unknown type leaves size at 0, and then nothing is read.
    int size = 0;
    if (isMatrix(type, size))
        getMatrixAttribute(element, size, values);
    else if (size > 0)
        getVectorAttribute(element, size, values);
}

void TiXmlUtil::setAttribute(TiXmlElement* element, AttributeType type, const float* values)
{
    int size = 0;
    if (isMatrix(type, size))
        setMatrixAttribute(element, size, values);
    else if (size > 0)
        setVectorAttribute(element, size, values);
}

void TiXmlUtil::getVectorAttribute(const TiXmlElement* element, int count, float* values)
{
    if (!element || !values)
        return;
    // Components are independent: without a "y" attribute, values[1] keeps its old content while
    // the others are still read. The count may not exceed the four names.
    for (int i = 0; i < count; ++i)
        readFloat(element, VECTOR_NAMES[i], values[i]);
}

void TiXmlUtil::setVectorAttribute(TiXmlElement* element, int count, const float* values)
{
    if (!element || !values)
        return;
    // One guard covers the whole loop, so if a component throws, the later ones are not written
    // while the earlier ones stay in the element.
    detail::noThrow(
        [&]
        {
            for (int i = 0; i < count; ++i)
                detail::setFloatAttribute(element, VECTOR_NAMES[i], values[i]);
        });
}

void TiXmlUtil::getMatrixAttribute(const TiXmlElement* element, int order, float* values)
{
    if (!element || !values)
        return;
    char name[4];
    for (int row = 0; row < order; ++row)
    {
        for (int column = 0; column < order; ++column)
        {
            matrixName(row, column, name);
            // Row-major: in a matrix of order 3, "m12" lands in values[5]; in one of order 4, in
            // values[6]. The array needs order times order floats.
            readFloat(element, name, values[row * order + column]);
        }
    }
}

void TiXmlUtil::setMatrixAttribute(TiXmlElement* element, int order, const float* values)
{
    if (!element || !values)
        return;
    detail::noThrow(
        [&]
        {
            char name[4];
            for (int row = 0; row < order; ++row)
            {
                for (int column = 0; column < order; ++column)
                {
                    matrixName(row, column, name);
                    // Uses the same index as getMatrixAttribute, so a written matrix reads back
                    // into the same places.
                    detail::setFloatAttribute(element, name, values[row * order + column]);
                }
            }
        });
}

} // namespace holvek::internal
