/*
 * Checks what decodeEdid leaves in a text field when one EDID block carries two descriptors with
 * the same tag. Each table row becomes one test: makeEdid builds the block, decodeEdid fills a
 * zeroed record from it, and textOf picks the field that belongs to the row's tag for the
 * comparison.
 */
#include "EdidDecoder.h"

#include "holvek/test/CaseName.h"
#include "holvek/test/EdidBlock.h"

#include <gtest/gtest.h>

#include <string>

using holvek::common::DisplayInfo;
using holvek::common::display::decodeEdid;
using holvek::test::EdidDescription;
using holvek::test::makeEdid;

namespace
{

constexpr std::uint8_t SERIAL_NUMBER = 0xFF;
constexpr std::uint8_t DATA_STRING = 0xFE;
constexpr std::uint8_t PRODUCT_NAME = 0xFC;

// Two descriptors of one kind, the second shorter than the first, and what the record must say.
struct RepeatCase
{
    const char* name;
    std::uint8_t tag;
    const char* first;
    const char* second;
    const char* expected;
};

// Monitors seen in the field: a product name followed by a blank second copy, and two data strings.
const RepeatCase REPEAT_CASES[] = {
    {"BlankSecondProductName", PRODUCT_NAME, "L1953TR", " ", " "},
    {"ShorterSecondDataString", DATA_STRING, "MRT_MVPII", "GVision", "GVision"},
    {"ShorterSecondSerialNumber", SERIAL_NUMBER, "123456789012", "42", "42"},
    {"EmptySecondProductName", PRODUCT_NAME, "SyncMaster", "", ""},
};

// A tag other than the two tested here falls through to the serial number, so a row with a new tag
// needs its own branch first.
const char* textOf(const DisplayInfo::Display& record, std::uint8_t tag)
{
    return tag == PRODUCT_NAME  ? record.productName
           : tag == DATA_STRING ? record.dataString
                                : record.serialNumberString;
}

class EdidRepeatedDescriptor : public testing::TestWithParam<RepeatCase>
{
};

TEST_P(EdidRepeatedDescriptor, TheLaterDescriptorReplacesTheEarlierWhole)
{
    const RepeatCase& repeat = GetParam();
    EdidDescription description;
    description.descriptors[0] = {repeat.tag, repeat.first, true};
    // A descriptor with another tag keeps the two copies apart, so the result can't depend on
    // their being neighbours.
    description.descriptors[1] = {0x10, "", true};
    description.descriptors[2] = {repeat.tag, repeat.second, true};
    std::vector<unsigned char> block = makeEdid(description);
    DisplayInfo::Display record = {};
    ASSERT_TRUE(decodeEdid(block.data(), block.size(), record));
    // If the tail of a longer first text survived, "MRT_MVPII" followed by "GVision" would read
    // "GVisionII" and fail here.
    EXPECT_STREQ(textOf(record, repeat.tag), repeat.expected);
}

INSTANTIATE_TEST_SUITE_P(Monitors, EdidRepeatedDescriptor, testing::ValuesIn(REPEAT_CASES), holvek::test::CaseName());

} // namespace
