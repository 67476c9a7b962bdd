/*
 * Runs the attribute and child-element helpers on small XML texts parsed in memory, so every read
 * and write goes through a real TinyXML element. Reading tests preload the output variable and
 * judge the result by that variable alone, which shows whether a failed read left it untouched.
 * Writing tests start from an empty element and look at the attribute as text. Booleans and
 * numbers are covered by tables of cases, the other kinds by single tests.
 */
#include "holvek/internal/TiXmlUtil.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <string>

namespace holvek::internal
{
namespace
{

// An element parsed from real XML text.
class Element
{
public:
    // The text needs a root element, because attribute() uses the pointer without checking it.
    explicit Element(const char* xml)
    {
        m_document.Parse(xml);
        m_element = m_document.RootElement();
    }
    TiXmlElement* get() { return m_element; }
    // An absent attribute becomes a marker text, since building a std::string from null is
    // undefined and a failed comparison stays readable this way.
    std::string attribute(const char* name) const
    {
        const char* text = m_element->Attribute(name);
        return text ? text : "<missing>";
    }

private:
    TiXmlDocument m_document;
    // Owned by m_document, so it is valid only while this object lives and is not to be deleted.
    TiXmlElement* m_element = nullptr;
};

struct BoolCase
{
    const char* name;
    const char* xml;
    bool expected;
};

class BooleanReading : public testing::TestWithParam<BoolCase>
{
};

// A missing or unknown word writes false instead of leaving the variable alone, unlike the numbers
// below. For "Missing" the value starts as true and has to end as false.
TEST_P(BooleanReading, AcceptsOnlyTheWholeWordsInAnyCase)
{
    Element element(GetParam().xml);
    // Start from the opposite, so an untouched variable shows as a failure.
    bool value = !GetParam().expected;
    TiXmlUtil::getAttribute(element.get(), "v", value);
    EXPECT_EQ(value, GetParam().expected);
}

// "tru" and "trueish" together rule out a prefix comparison in either direction, and the two rows
// with a space show that blanks are not trimmed.
const BoolCase BOOL_CASES[] = {
    {"True", "<e v=\"true\"/>", true},
    {"CapitalisedEnabled", "<e v=\"Enabled\"/>", true},
    {"UpperYes", "<e v=\"YES\"/>", true},
    {"LetterT", "<e v=\"t\"/>", true},
    {"LetterY", "<e v=\"Y\"/>", true},
    {"On", "<e v=\"on\"/>", true},
    {"One", "<e v=\"1\"/>", true},
    {"LeadingSpace", "<e v=\" true\"/>", false},
    {"TrailingSpace", "<e v=\"true \"/>", false},
    {"Two", "<e v=\"2\"/>", false},
    {"Prefix", "<e v=\"tru\"/>", false},
    {"Longer", "<e v=\"trueish\"/>", false},
    {"Empty", "<e v=\"\"/>", false},
    {"Missing", "<e/>", false},
};

INSTANTIATE_TEST_SUITE_P(TiXmlUtil, BooleanReading, testing::ValuesIn(BOOL_CASES), holvek::test::CaseName());

TEST(TiXmlUtil, BooleansAreWrittenAsWordsAndNeedAName)
{
    Element element("<e/>");
    TiXmlUtil::setAttribute(element.get(), "on", true);
    TiXmlUtil::setAttribute(element.get(), "off", false);
    // Neither an empty nor a null name may add anything: the attribute list has to end right after
    // "on" and "off".
    TiXmlUtil::setAttribute(element.get(), "", true);
    TiXmlUtil::setAttribute(element.get(), static_cast<const char*>(nullptr), true);
    EXPECT_EQ(element.attribute("on"), "true");
    EXPECT_EQ(element.attribute("off"), "false");
    EXPECT_EQ(element.get()->FirstAttribute()->Next()->Next(), nullptr);
}

// How one attribute text reads as an integer and as a float; "no" leaves the variable alone.
struct NumberCase
{
    const char* name;
    const char* text;
    bool intReadable;
    int intValue;
    bool floatReadable;
    float floatValue;
};

class NumberReading : public testing::TestWithParam<NumberCase>
{
protected:
    // No row expects these two values, so a variable that was left alone cannot be mistaken for
    // one that was read.
    static constexpr int UNTOUCHED_INT = -12345;
    static constexpr float UNTOUCHED_FLOAT = -123.5f;
};

TEST_P(NumberReading, ReadsTheLeadingNumberOrLeavesTheValue)
{
    const NumberCase& number = GetParam();
    // The text goes into the XML unescaped, so a row must not contain a double quote, an ampersand
    // or "<".
    std::string xml = std::string("<e v=\"") + number.text + "\"/>";
    Element element(xml.c_str());
    int integer = UNTOUCHED_INT;
    float real = UNTOUCHED_FLOAT;
    TiXmlUtil::getAttribute(element.get(), "v", integer);
    TiXmlUtil::getAttribute(element.get(), "v", real);
    EXPECT_EQ(integer, number.intReadable ? number.intValue : UNTOUCHED_INT);
    // Exact: the text is narrowed from double to float once, as the literal is.
    EXPECT_EQ(real, number.floatReadable ? number.floatValue : UNTOUCHED_FLOAT);
}

const bool YES = true;
const bool NO = false;
// Both overloads read the same text but stop at different places: "-2.5e2" ends at the dot for an
// integer and gives -2, while the float is -250. "1e300" gives the integer 1 but exceeds the range
// of float. "inf" and "nan" are refused although strtod would accept them. The smallest int is
// written as a subtraction because 2147483648 by itself does not fit an int.
const NumberCase NUMBER_CASES[] = {
    {"Plain", "42", YES, 42, YES, 42.0f},
    {"Negative", "-7", YES, -7, YES, -7.0f},
    {"PlusSign", "+5", YES, 5, YES, 5.0f},
    {"LeadingBlanks", "  13", YES, 13, YES, 13.0f},
    {"TrailingLetters", "12abc", YES, 12, YES, 12.0f},
    {"SixDecimals", "0.060000", YES, 0, YES, 0.06f},
    {"Exponent", "-2.5e2", YES, -2, YES, -250.0f},
    {"IntMax", "2147483647", YES, 2147483647, YES, 2147483647.0f},
    {"IntMin", "-2147483648", YES, -2147483647 - 1, YES, -2147483648.0f},
    {"BeyondInt", "99999999999", NO, 0, YES, 99999999999.0f},
    {"BelowInt", "-2147483649", NO, 0, YES, -2147483649.0f},
    {"BeyondFloat", "1e300", YES, 1, NO, 0.0f},
    {"Infinity", "inf", NO, 0, NO, 0.0f},
    {"NotANumber", "nan", NO, 0, NO, 0.0f},
    {"Letters", "abc", NO, 0, NO, 0.0f},
    {"Empty", "", NO, 0, NO, 0.0f},
    {"SignOnly", "-", NO, 0, NO, 0.0f},
    {"TwoSigns", "+-3", NO, 0, NO, 0.0f},
};

INSTANTIATE_TEST_SUITE_P(TiXmlUtil, NumberReading, testing::ValuesIn(NUMBER_CASES), holvek::test::CaseName());

TEST(TiXmlUtil, MissingOrHugeNumbersLeaveTheValue)
{
    // A double holds at most 309 digits before the point, so this number overflows even the wider
    // type and not just int and float.
    std::string digits(5000, '9');
    std::string xml = "<e long=\"" + digits + "\"/>";
    Element element(xml.c_str());
    for (const char* name : {"long", "absent"})
    {
        int integer = 7;
        float real = 7.5f;
        TiXmlUtil::getAttribute(element.get(), name, integer);
        TiXmlUtil::getAttribute(element.get(), name, real);
        EXPECT_EQ(integer, 7) << name;
        EXPECT_EQ(real, 7.5f) << name;
    }
}

TEST(TiXmlUtil, TextIsCutToTheFieldSize)
{
    // With a field of 128 characters, index 126 is the last one that can hold text. The 'b' there
    // must survive, and the 'c' at 127 must give way to the terminator.
    std::string longText(200, 'a');
    longText[126] = 'b';
    longText[127] = 'c';
    std::string xml = "<e long=\"" + longText + "\" short=\"x &amp; y\"/>";
    Element element(xml.c_str());
    // The eight extra characters are a guard zone: they keep their '#' unless a write runs past
    // the field.
    char field[TiXmlUtil::TEXT_FIELD_SIZE + 8];
    std::memset(field, '#', sizeof field);
    TiXmlUtil::getAttribute(element.get(), "long", field);
    EXPECT_EQ(std::strlen(field), 127u);
    EXPECT_EQ(field[126], 'b');
    // Nothing beyond the 128 characters of the field is touched.
    EXPECT_EQ(field[TiXmlUtil::TEXT_FIELD_SIZE], '#');
    // The parser has already turned the entity into "&", so the helper copies five plain
    // characters. The missing attribute after it leaves that text in place.
    TiXmlUtil::getAttribute(element.get(), "short", field);
    EXPECT_STREQ(field, "x & y");
    TiXmlUtil::getAttribute(element.get(), "missing", field);
    EXPECT_STREQ(field, "x & y");
}

TEST(TiXmlUtil, VectorComponentsAreReadOneByOne)
{
    // The attributes are out of order on purpose: components are found by name, not by position.
    // The unreadable y keeps its 20 and does not stop z from being read.
    Element element("<e x=\"1.5\" z=\"-3\" y=\"oops\"/>");
    float values[3] = {10.0f, 20.0f, 30.0f};
    TiXmlUtil::getAttribute(element.get(), TiXmlUtil::TYPE_VECTOR3, values);
    EXPECT_EQ(values[0], 1.5f);
    EXPECT_EQ(values[1], 20.0f);
    EXPECT_EQ(values[2], -3.0f);
}

TEST(TiXmlUtil, FloatsAreWrittenWithSixDecimals)
{
    Element element("<e/>");
    // 0.06f is not exactly 0.06, but six decimals round the difference away.
    const float values[4] = {1.0f, 0.06f, -0.345f, 123456.0f};
    TiXmlUtil::setAttribute(element.get(), TiXmlUtil::TYPE_VECTOR4, values);
    EXPECT_EQ(element.attribute("x"), "1.000000");
    EXPECT_EQ(element.attribute("y"), "0.060000");
    EXPECT_EQ(element.attribute("z"), "-0.345000");
    EXPECT_EQ(element.attribute("w"), "123456.000000");
}

// With a decimal comma in force, a locale-dependent reader would stop at the dot and turn "0.5"
// into 0, and a locale-dependent writer would produce "0,060000".
TEST(TiXmlUtil, FloatTextIgnoresTheApplicationsLocale)
{
    // A later setlocale call may overwrite the string behind this pointer, so the name is copied
    // before the locale changes.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    const char* commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "German_Germany.1252"};
    bool switched = false;
    // Once a name has been accepted, the short circuit prevents further calls, so the first
    // installed locale stays active.
    for (const char* name : commaLocales)
        switched = switched || std::setlocale(LC_NUMERIC, name) != nullptr;
    // A failed setlocale changes nothing, so there is nothing to restore before skipping.
    if (!switched)
        GTEST_SKIP() << "no locale with a decimal comma is installed on this machine";
    Element element("<e x=\"0.5\"/>");
    const float written[2] = {0.06f, 2.0f};
    float read[2] = {0.0f, 0.0f};
    TiXmlUtil::getAttribute(element.get(), TiXmlUtil::TYPE_VECTOR2, read);
    TiXmlUtil::setAttribute(element.get(), TiXmlUtil::TYPE_VECTOR2, written);
    // The locale belongs to the whole process. It is put back before the checks so that neither
    // they nor later tests run under the comma locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(read[0], 0.5f);
    EXPECT_EQ(element.attribute("x"), "0.060000");
}

TEST(TiXmlUtil, MatricesUseRowColumnNamesOverRowMajorArrays)
{
    Element element("<e/>");
    float matrix[9];
    // The added quarter is exact in binary, so each value is printed and read back without
    // rounding.
    for (int i = 0; i < 9; ++i)
        matrix[i] = static_cast<float>(i) + 0.25f;
    TiXmlUtil::setAttribute(element.get(), TiXmlUtil::TYPE_MATRIX3, matrix);
    // Element (1, 2) of a row-major 3-by-3 matrix is index 5.
    EXPECT_EQ(element.attribute("m12"), "5.250000");
    // Row 2, column 1 is index 2 * 3 + 1 = 7. A transposed layout would swap this value with the
    // one of m12.
    EXPECT_EQ(element.attribute("m21"), "7.250000");
    EXPECT_EQ(element.attribute("m03"), "<missing>");

    // A 3-by-3 read must not look at this attribute. Computed as 0 * 3 + 3, its index would be 3,
    // and the 99 would replace the 3.25 of m10.
    element.get()->SetAttribute("m03", "99");
    float read[9] = {};
    TiXmlUtil::getAttribute(element.get(), TiXmlUtil::TYPE_MATRIX3, read);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(read[i], matrix[i]) << i;

    // With four columns the same names lead to other indices: m30 is 3 * 4 + 0 = 12, not 9.
    Element four("<e m00=\"1\" m03=\"4\" m30=\"13\" m33=\"16\"/>");
    float matrix4[16] = {};
    TiXmlUtil::getAttribute(four.get(), TiXmlUtil::TYPE_MATRIX4, matrix4);
    EXPECT_EQ(matrix4[0], 1.0f);
    EXPECT_EQ(matrix4[3], 4.0f);
    EXPECT_EQ(matrix4[12], 13.0f);
    EXPECT_EQ(matrix4[15], 16.0f);
}

TEST(TiXmlUtil, ChildLookupFindsTheFirstAndCreatesAtTheEnd)
{
    Element element("<e><a n=\"1\"/><b/><a n=\"2\"/></e>");
    // Permission to create does not matter while a match exists: the first "a" comes back and
    // nothing is added.
    TiXmlElement* found = TiXmlUtil::getChildElement(element.get(), "a", true);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->Attribute("n"), "1");
    EXPECT_EQ(TiXmlUtil::getChildElement(element.get(), "c", false), nullptr);
    TiXmlElement* created = TiXmlUtil::getChildElement(element.get(), "c", true);
    EXPECT_EQ(element.get()->LastChild(), created);
    int children = 0;
    for (TiXmlNode* child = element.get()->FirstChild(); child; child = child->NextSibling())
        ++children;
    // Three children were parsed, and only the last lookup of "c" may add one. A fifth would mean
    // that a lookup without permission had created an element too.
    EXPECT_EQ(children, 4);
    EXPECT_EQ(TiXmlUtil::getChildElement(nullptr, "a", true), nullptr);
}

TEST(TiXmlUtil, NullElementsAndValuesAreIgnored)
{
    int number = 3;
    float real = 2.0f;
    bool flag = true;
    char text[TiXmlUtil::TEXT_FIELD_SIZE] = "kept";
    float vector[2] = {1.0f, 2.0f};
    TiXmlUtil::getAttribute(nullptr, "v", number);
    TiXmlUtil::getAttribute(nullptr, "v", real);
    // Without an element the flag keeps its value, whereas an element that lacks the attribute
    // sets it to false.
    TiXmlUtil::getAttribute(nullptr, "v", flag);
    TiXmlUtil::getAttribute(nullptr, "v", text);
    TiXmlUtil::getAttribute(nullptr, TiXmlUtil::TYPE_VECTOR2, vector);
    TiXmlUtil::setAttribute(nullptr, "v", true);
    TiXmlUtil::setAttribute(nullptr, TiXmlUtil::TYPE_VECTOR2, vector);
    Element element("<e x=\"1\"/>");
    // The element does have an x, so the null array has to be refused before the first component
    // is stored.
    TiXmlUtil::getAttribute(element.get(), TiXmlUtil::TYPE_VECTOR2, static_cast<float*>(nullptr));
    TiXmlUtil::getAttribute(element.get(), static_cast<TiXmlUtil::AttributeType>(9), vector);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(real, 2.0f);
    EXPECT_TRUE(flag);
    EXPECT_STREQ(text, "kept");
    EXPECT_EQ(vector[1], 2.0f);
}

} // namespace
} // namespace holvek::internal
