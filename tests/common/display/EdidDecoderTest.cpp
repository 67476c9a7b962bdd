/*
 * Pins down how the bytes of an EDID block become the identity fields of a display record, and how
 * that identity is compared with a monitor device id. A test typically starts from
 * stereoMonitor(), adjusts the description, has makeEdid turn it into bytes and reads the record
 * that decodeExactly returns. Where the description cannot express a malformed block, the test
 * edits the bytes afterwards. Parameterised suites cover the coded bytes, the text descriptors,
 * short blocks and the id comparison.
 */
#include "EdidDecoder.h"

#include "holvek/test/CaseName.h"
#include "holvek/test/EdidBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using holvek::common::DisplayInfo;
using holvek::common::display::decodeEdid;
using holvek::common::display::edidMatchesMonitorDeviceId;
using holvek::test::EdidDescription;
using holvek::test::makeEdid;

namespace
{

// Decodes the first size bytes from an allocation of exactly that size, so that a read past the
// block is an out-of-bounds access the address sanitizer reports.
DisplayInfo::Display decodeExactly(const std::vector<unsigned char>& block, std::size_t size, bool* complete = nullptr)
{
    // Size 0 still allocates one byte, so the decoder gets a real pointer with a length of 0; a
    // null pointer is tested separately. The size must not exceed the block's, as memcpy reads
    // that many bytes from it.
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[size == 0 ? 1 : size]);
    std::memcpy(bytes.get(), block.data(), size);
    DisplayInfo::Display record = {};
    // Stale values from an earlier decode must not survive.
    std::memset(&record, 0x5A, sizeof record);
    bool result = decodeEdid(bytes.get(), size, record);
    if (complete)
        *complete = result;
    // Only the identity fields mean anything in the returned record. Those the decoder leaves
    // alone, such as displayId and width, still hold the 0x5A filler.
    return record;
}

// A descriptor's text field has 13 bytes. With lineFeed the text ends at a line feed if there is
// room for one; without it, a shorter text is filled up with spaces.
EdidDescription::Descriptor text(std::uint8_t tag, const std::string& value, bool lineFeed = true)
{
    return {tag, value, lineFeed};
}

// A well-formed block of a digital DisplayPort monitor with all three text descriptors.
EdidDescription stereoMonitor()
{
    // The values are chosen so that mix-ups show: the four serial bytes all differ, which exposes
    // a wrong byte order, and each descriptor has its own text. Video input 0xA5 is binary 1 010
    // 0101: digital, depth code 2, interface code 5. Several suites rely on these values, above
    // all on HVK and A1B2, so changing them here breaks expectations further down.
    EdidDescription d;
    d.manufacturer = "HVK";
    d.product = 0xA1B2;
    d.serial = 0x01020304;
    d.week = 12;
    d.year = 2021;
    d.version = 1;
    d.revision = 4;
    d.videoInput = 0xA5;
    d.descriptors[0] = text(0xFF, "SN-0042");
    d.descriptors[1] = text(0xFE, "LOT 7");
    d.descriptors[2] = text(0xFC, "Stereo");
    return d;
}

} // namespace

TEST(EdidDecoder, DecodesEveryFieldOfAWellFormedBlock)
{
    bool complete = false;
    DisplayInfo::Display r = decodeExactly(makeEdid(stereoMonitor()), 128, &complete);
    EXPECT_TRUE(complete);
    EXPECT_STREQ(r.manufacturerCode, "HVK");
    // Product code bytes are little-endian (b10 low, b11 high): the text shows b11 first.
    EXPECT_STREQ(r.modelNumber, "A1B2");
    EXPECT_EQ(r.serialNumber, 0x01020304u);
    EXPECT_TRUE(r.isWeekOfManufactureValid);
    EXPECT_EQ(r.weekOfManufacture, 12);
    EXPECT_EQ(r.isYearOfManufacture, 1);
    EXPECT_EQ(r.yearOfManufacture, 2021);
    EXPECT_EQ(r.edidVersion, 1);
    EXPECT_EQ(r.edidRevision, 4);
    EXPECT_EQ(r.isDigitalInput, 1);
    EXPECT_EQ(r.colorBitDepth, 2);
    EXPECT_EQ(r.digitalInterface, 5);
    EXPECT_TRUE(r.hasSerialNumberString);
    EXPECT_STREQ(r.serialNumberString, "SN-0042");
    EXPECT_TRUE(r.hasDataString);
    EXPECT_STREQ(r.dataString, "LOT 7");
    EXPECT_TRUE(r.hasProductName);
    EXPECT_STREQ(r.productName, "Stereo");
}

// The lookup decodes straight into the record and then matches against its monitor device id.
TEST(EdidDecoder, KeepsTheFieldsOutsideTheIdentity)
{
    std::vector<unsigned char> block = makeEdid(stereoMonitor());
    // Calls decodeEdid directly because decodeExactly overwrites its record with filler, which
    // would hide whether the values set here survive.
    DisplayInfo::Display record = {};
    record.displayId = 7;
    record.width = 1920;
    std::strcpy(record.monitorDeviceId, "MONITOR\\HVKA1B2\\DP-1");
    decodeEdid(block.data(), block.size(), record);
    EXPECT_EQ(record.displayId, 7);
    EXPECT_EQ(record.width, 1920);
    EXPECT_STREQ(record.monitorDeviceId, "MONITOR\\HVKA1B2\\DP-1");
}

// --- The video input byte ------------------------------------------------------------------------

struct InputCase
{
    const char* name;
    std::uint8_t input;
    int digital;
    int colorBitDepth;
    int digitalInterface;
};

class EdidVideoInput : public testing::TestWithParam<InputCase>
{
};

TEST_P(EdidVideoInput, DecodesTheCodes)
{
    EdidDescription d = stereoMonitor();
    d.videoInput = GetParam().input;
    DisplayInfo::Display r = decodeExactly(makeEdid(d), 128);
    EXPECT_EQ(r.isDigitalInput, GetParam().digital);
    EXPECT_EQ(r.colorBitDepth, GetParam().colorBitDepth);
    EXPECT_EQ(r.digitalInterface, GetParam().digitalInterface);
}

// Bit 7 selects digital, bits 6 to 4 give the depth code and bits 3 to 0 the interface code. With
// bit 7 clear both codes are reported as 0: 0x25 would otherwise give 2 and 5. Codes outside the
// known range also become 0, each on its own: 0xF6 holds depth 7 and interface 6 and loses both,
// while 0xAF keeps depth 2 and drops only interface 15.
INSTANTIATE_TEST_SUITE_P(
    Codes, EdidVideoInput,
    testing::Values(InputCase{"AnalogueIgnoresTheCodeBits", 0x25, 0, 0, 0}, InputCase{"AnalogueAllBits", 0x7F, 0, 0, 0},
                    InputCase{"DigitalUndefined", 0x80, 1, 0, 0}, InputCase{"SixBitsDvi", 0x91, 1, 1, 1},
                    InputCase{"EightBitsHdmiA", 0xA2, 1, 2, 2}, InputCase{"TenBitsHdmiB", 0xB3, 1, 3, 3},
                    InputCase{"TwelveBitsMddi", 0xC4, 1, 4, 4}, InputCase{"FourteenBitsDisplayPort", 0xD5, 1, 5, 5},
                    InputCase{"SixteenBits", 0xE0, 1, 6, 0}, InputCase{"ReservedDepthAndInterface", 0xF6, 1, 0, 0},
                    InputCase{"ReservedInterfaceF", 0xAF, 1, 2, 0}),
    holvek::test::CaseName());

// --- Week and year -------------------------------------------------------------------------------

struct WeekCase
{
    const char* name;
    std::uint8_t week;
    bool valid;
    // 1 when the year is that of manufacture, 0 when it is a model year. Of the weeks tested only
    // 0xFF gives 0; an invalid week such as 55 leaves it at 1.
    int isYearOfManufacture;
};

class EdidWeek : public testing::TestWithParam<WeekCase>
{
};

TEST_P(EdidWeek, SetsTheWeekOnlyWhenValid)
{
    EdidDescription d = stereoMonitor();
    d.week = GetParam().week;
    d.year = 2000;
    DisplayInfo::Display r = decodeExactly(makeEdid(d), 128);
    EXPECT_EQ(r.isWeekOfManufactureValid, GetParam().valid);
    // An invalid week is reported as 0 and not as the raw byte, so week 55 yields 0 with the valid
    // flag off. The year is decoded regardless of the week.
    EXPECT_EQ(r.weekOfManufacture, GetParam().valid ? GetParam().week : 0);
    EXPECT_EQ(r.isYearOfManufacture, GetParam().isYearOfManufacture);
    EXPECT_EQ(r.yearOfManufacture, 2000);
}

INSTANTIATE_TEST_SUITE_P(Weeks, EdidWeek,
                         testing::Values(WeekCase{"Zero", 0x00, false, 1}, WeekCase{"First", 1, true, 1},
                                         WeekCase{"FiftyFour", 54, true, 1}, WeekCase{"FiftyFive", 55, false, 1},
                                         WeekCase{"ModelYear", 0xFF, false, 0}),
                         holvek::test::CaseName());

// --- Display descriptors -------------------------------------------------------------------------

struct DescriptorCase
{
    const char* name;
    EdidDescription::Descriptor descriptor;
    // Kept apart from the text because a name can be present and empty: "EmptyName" expects true
    // with "", while a descriptor with another tag expects false with "".
    bool hasProductName;
    const char* productName;
};

class EdidProductName : public testing::TestWithParam<DescriptorCase>
{
};

TEST_P(EdidProductName, CopiesTheText)
{
    EdidDescription d = stereoMonitor();
    // Resets the other two descriptors, so that a product name can only come from the one under
    // test and the serial number and data string flags must stay off.
    d.descriptors[0] = {};
    d.descriptors[1] = {};
    d.descriptors[2] = GetParam().descriptor;
    DisplayInfo::Display r = decodeExactly(makeEdid(d), 128);
    EXPECT_EQ(r.hasProductName, GetParam().hasProductName);
    EXPECT_STREQ(r.productName, GetParam().productName);
    EXPECT_FALSE(r.hasSerialNumberString);
    EXPECT_FALSE(r.hasDataString);
}

// The line feed is the only terminator and nothing is trimmed. Thirteen characters fill the field
// and leave no room for a line feed, so the length has to end the copy. "Stereo" without one comes
// back with the seven spaces that pad it to thirteen. The literal with \x7F is split because the B
// after it would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(Texts, EdidProductName,
                         testing::Values(DescriptorCase{"EndsAtTheLineFeed", text(0xFC, "Stereo"), true, "Stereo"},
                                         DescriptorCase{"ThirteenCharactersWithoutLineFeed",
                                                        text(0xFC, "ABCDEFGHIJKLM"), true, "ABCDEFGHIJKLM"},
                                         DescriptorCase{"TrailingSpacesStayWithoutLineFeed",
                                                        text(0xFC, "Stereo", false), true, "Stereo       "},
                                         DescriptorCase{"SpacesBeforeTheLineFeedStay", text(0xFC, "HV 24  "), true,
                                                        "HV 24  "},
                                         DescriptorCase{"EmptyName", text(0xFC, ""), true, ""},
                                         DescriptorCase{"NonPrintableBytesAreKept",
                                                        text(0xFC, "A\x01\x7F"
                                                                   "B"),
                                                        true,
                                                        "A\x01\x7F"
                                                        "B"},
                                         DescriptorCase{"RangeLimitsAreNotAName", text(0xFD, "Stereo"), false, ""}),
                         holvek::test::CaseName());

TEST(EdidDecoder, ReadsTheTagsInAnyOfTheThreeLaterDescriptorsButNotTheFirst)
{
    EdidDescription d = stereoMonitor();
    d.descriptors[0] = text(0xFC, "Third");
    d.descriptors[1] = text(0xFF, "Second");
    d.descriptors[2] = text(0xFE, "First");
    std::vector<unsigned char> block = makeEdid(d);
    // A product name in the descriptor at 54 (where the preferred timing lives) is not read.
    block[54] = 0;
    block[55] = 0;
    // Inside a descriptor the tag is at byte 3 and the text starts at byte 5, hence 54 + 3 = 57
    // and 54 + 5 = 59. The later descriptors start at 72, 90 and 108.
    block[57] = 0xFC;
    std::memcpy(&block[59], "Hidden\n", 7);
    DisplayInfo::Display r = decodeExactly(block, 128);
    EXPECT_STREQ(r.productName, "Third");
    EXPECT_STREQ(r.serialNumberString, "Second");
    EXPECT_STREQ(r.dataString, "First");
}

TEST(EdidDecoder, TakesADetailedTimingForNoDescriptor)
{
    EdidDescription d = stereoMonitor();
    std::vector<unsigned char> block = makeEdid(d);
    // A pixel clock in the first two bytes makes the block at 108 a timing, whatever byte 3 holds.
    block[108] = 0x01;
    // The tag 0xFC and the text "Stereo" are still in the block, so only the non-zero first byte
    // can keep the name from being read.
    DisplayInfo::Display r = decodeExactly(block, 128);
    EXPECT_FALSE(r.hasProductName);
    EXPECT_STREQ(r.productName, "");
}

// --- Short and broken blocks ---------------------------------------------------------------------

struct TruncationCase
{
    const char* name;
    std::size_t size;
    // What decodeEdid returns: true once the bytes reach the video input at offset 20, so from
    // size 21 on. It says nothing about the descriptors, which may still be missing.
    bool complete;
    const char* manufacturerCode;
    const char* modelNumber;
    int edidRevision;
    int isDigitalInput;
    const char* serialNumberString; // descriptor at 72
    const char* productName;        // descriptor at 108
};

class EdidTruncated : public testing::TestWithParam<TruncationCase>
{
};

TEST_P(EdidTruncated, DecodesOnlyWhatTheBytesCover)
{
    EdidDescription d = stereoMonitor();
    d.descriptors[0] = text(0xFF, "SERIAL-NUMBER");
    d.descriptors[2] = text(0xFC, "ABCDEFGHIJKLM");
    const TruncationCase& c = GetParam();
    bool complete = true;
    DisplayInfo::Display r = decodeExactly(makeEdid(d), c.size, &complete);
    EXPECT_EQ(complete, c.complete);
    EXPECT_STREQ(r.manufacturerCode, c.manufacturerCode);
    EXPECT_STREQ(r.modelNumber, c.modelNumber);
    EXPECT_EQ(r.edidRevision, c.edidRevision);
    EXPECT_EQ(r.isDigitalInput, c.isDigitalInput);
    EXPECT_STREQ(r.serialNumberString, c.serialNumberString);
    EXPECT_STREQ(r.productName, c.productName);
    // The flag can be derived from the text because no case here has a name that is present but
    // empty.
    EXPECT_EQ(r.hasProductName, c.productName[0] != '\0');
}

// Each size stops at a field boundary: 10 bytes end after the manufacturer at 8 and 9, and 20
// bytes end with the revision at 19. The descriptors are read together or not at all: at 124 bytes
// even the serial number at 72 is left out, although its bytes are all there. At 125 bytes the
// last text, which starts at 108 + 5 = 113, has bytes 113 to 124, so twelve characters and no M.
INSTANTIATE_TEST_SUITE_P(
    Sizes, EdidTruncated,
    testing::Values(TruncationCase{"Empty", 0, false, "", "", 0, 0, "", ""},
                    TruncationCase{"HeaderOnly", 8, false, "", "", 0, 0, "", ""},
                    TruncationCase{"ManufacturerOnly", 10, false, "HVK", "", 0, 0, "", ""},
                    TruncationCase{"UpToTheRevision", 20, false, "HVK", "A1B2", 4, 0, "", ""},
                    TruncationCase{"UpToTheVideoInput", 21, true, "HVK", "A1B2", 4, 1, "", ""},
                    TruncationCase{"OneShortOfTheDescriptors", 124, true, "HVK", "A1B2", 4, 1, "", ""},
                    // The last descriptor's text then has only twelve of its thirteen bytes.
                    TruncationCase{"EndsInsideTheLastText", 125, true, "HVK", "A1B2", 4, 1, "SERIAL-NUMBER",
                                   "ABCDEFGHIJKL"},
                    TruncationCase{"WholeBlock", 128, true, "HVK", "A1B2", 4, 1, "SERIAL-NUMBER", "ABCDEFGHIJKLM"}),
    holvek::test::CaseName());

TEST(EdidDecoder, NullDataGivesAnEmptyIdentity)
{
    DisplayInfo::Display r = {};
    // The filler shows that the fields are cleared on failure too. The size of 128 claims readable
    // bytes, so the pointer has to be checked before anything is read.
    std::memset(&r, 0x5A, sizeof r);
    EXPECT_FALSE(decodeEdid(nullptr, 128, r));
    EXPECT_STREQ(r.manufacturerCode, "");
    EXPECT_EQ(r.serialNumber, 0u);
    EXPECT_FALSE(r.hasProductName);
}

// Drives the fields to their largest codes at once. Week 0xFF marks a model year, depth 7 and
// interface 15 are unknown and become 0, and the descriptors start with non-zero bytes, so they
// count as timings and give no text. A manufacturer letter is 0x40 plus five bits: H is 0x40 + 8,
// and here 0x40 + 31 = 0x5F, the underscore.
TEST(EdidDecoder, AllOnesGivesDefinedFields)
{
    std::vector<unsigned char> block(128, 0xFF);
    bool complete = false;
    DisplayInfo::Display r = decodeExactly(block, 128, &complete);
    EXPECT_TRUE(complete);
    // Five set bits make each letter 0x5F.
    EXPECT_STREQ(r.manufacturerCode, "___");
    EXPECT_STREQ(r.modelNumber, "FFFF");
    EXPECT_EQ(r.serialNumber, 0xFFFFFFFFu);
    EXPECT_FALSE(r.isWeekOfManufactureValid);
    EXPECT_EQ(r.isYearOfManufacture, 0);
    EXPECT_EQ(r.yearOfManufacture, 255 + 1990);
    EXPECT_EQ(r.isDigitalInput, 1);
    EXPECT_EQ(r.colorBitDepth, 0);
    EXPECT_EQ(r.digitalInterface, 0);
    EXPECT_FALSE(r.hasSerialNumberString || r.hasDataString || r.hasProductName);
}

TEST(EdidDecoder, DecodesABlockWithBrokenHeaderAndChecksumAsItIs)
{
    std::vector<unsigned char> good = makeEdid(stereoMonitor());
    std::vector<unsigned char> broken = good;
    // Bytes 0 and 5 belong to the eight-byte header and 127 is the checksum; the XOR with a
    // non-zero value is certain to change it. Neither is verified, so a successful decode does not
    // prove that the block is intact.
    broken[0] = 0x12;
    broken[5] = 0x00;
    broken[127] ^= 0x55;
    DisplayInfo::Display fromGood = decodeExactly(good, 128);
    DisplayInfo::Display fromBroken = decodeExactly(broken, 128);
    EXPECT_STREQ(fromBroken.manufacturerCode, fromGood.manufacturerCode);
    EXPECT_STREQ(fromBroken.modelNumber, fromGood.modelNumber);
    EXPECT_STREQ(fromBroken.productName, fromGood.productName);
}

// --- Matching a block to the monitor device id ----------------------------------------------------

struct MatchCase
{
    const char* name;
    const char* monitorDeviceId;
    bool matches;
};

class EdidMatch : public testing::TestWithParam<MatchCase>
{
};

TEST_P(EdidMatch, ComparesManufacturerAndModel)
{
    DisplayInfo::Display r = decodeExactly(makeEdid(stereoMonitor()), 128);
    // These stop the test on a wrong identity, since comparing other codes with the ids would say
    // nothing about the match itself.
    ASSERT_STREQ(r.manufacturerCode, "HVK");
    ASSERT_STREQ(r.modelNumber, "A1B2");
    EXPECT_EQ(edidMatchesMonitorDeviceId(r, GetParam().monitorDeviceId), GetParam().matches);
}

// The seven characters after "MONITOR\" must equal the manufacturer code followed by the model
// number, here HVKA1B2, in the same case. After them the id has to end or go on with a backslash,
// which is why HVKA1B23 does not match although it begins with the right code. Ids that end early,
// such as "MONITOR\HV" or the empty one, must give false without being read past their end.
INSTANTIATE_TEST_SUITE_P(
    Ids, EdidMatch,
    testing::Values(MatchCase{"Same", "MONITOR\\HVKA1B2\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0001", true},
                    MatchCase{"NoTrailingText", "MONITOR\\HVKA1B2", true},
                    MatchCase{"OtherManufacturer", "MONITOR\\ABCA1B2\\DP-1", false},
                    MatchCase{"OtherModel", "MONITOR\\HVKA1B3\\DP-1", false},
                    MatchCase{"LowerCaseModel", "MONITOR\\HVKa1b2\\DP-1", false},
                    MatchCase{"LowerCaseManufacturer", "MONITOR\\hvkA1B2\\DP-1", false},
                    MatchCase{"LongerModel", "MONITOR\\HVKA1B23\\DP-1", false},
                    MatchCase{"ShorterModel", "MONITOR\\HVKA1B\\DP-1", false},
                    MatchCase{"BackslashInsideTheCode", "MONITOR\\H\\KA1B2\\DP-1", false},
                    MatchCase{"TooShort", "MONITOR\\HV", false},
                    MatchCase{"DefaultMonitor", "MONITOR\\Default_Monitor\\DP-1", false},
                    MatchCase{"Empty", "", false}),
    holvek::test::CaseName());

TEST(EdidDecoder, NullMonitorDeviceIdMatchesNothing)
{
    DisplayInfo::Display r = decodeExactly(makeEdid(stereoMonitor()), 128);
    EXPECT_FALSE(edidMatchesMonitorDeviceId(r, nullptr));
}
