/*
 * Decodes a monitor's EDID block into a display record and checks whether the result belongs to a
 * given monitor device id. Decoding starts by clearing the EDID fields and then fills each one
 * only if the block is long enough to contain it, so short data gives a partial record and a false
 * result. The match compares the decoded manufacturer and model with the id, so it has to run
 * after decoding.
 */
#include "EdidDecoder.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace holvek::common::display
{

namespace
{

// Byte offsets in the block.
constexpr std::size_t MANUFACTURER = 8;
constexpr std::size_t PRODUCT = 10;
constexpr std::size_t SERIAL = 12;
constexpr std::size_t WEEK = 16;
constexpr std::size_t YEAR = 17;
constexpr std::size_t VERSION = 18;
constexpr std::size_t REVISION = 19;
constexpr std::size_t VIDEO_INPUT = 20;
// Start of each 18-byte descriptor that is examined for text.
constexpr std::size_t DESCRIPTORS[] = {72, 90, 108};
// The last text field spans bytes 113 to 125, so a block of exactly 125 bytes lacks its final
// byte; the size check in copyDescriptorText stops before it.
constexpr std::size_t DESCRIPTOR_BLOCK_SIZE = 125;
constexpr std::size_t DESCRIPTOR_TEXT = 5;
constexpr std::size_t DESCRIPTOR_TEXT_LENGTH = 13;

constexpr unsigned char TAG_SERIAL_NUMBER = 0xFF;
constexpr unsigned char TAG_DATA_STRING = 0xFE;
constexpr unsigned char TAG_PRODUCT_NAME = 0xFC;

// Descriptor text: up to 13 characters, ending before a line feed (or a NUL) and at the end of the
// block; trailing spaces stay. A later descriptor of the same kind replaces the text as a whole.
void copyDescriptorText(const unsigned char* data, std::size_t size, std::size_t descriptor, char (&text)[14])
{
    // Clearing all 14 bytes removes any earlier text and supplies the terminator, as at most 13
    // are written below.
    std::memset(text, 0, sizeof text);
    std::size_t start = descriptor + DESCRIPTOR_TEXT;
    for (std::size_t i = 0; i < DESCRIPTOR_TEXT_LENGTH && start + i < size; ++i)
    {
        unsigned char c = data[start + i];
        if (c == 0x0A || c == 0x00)
            break;
        text[i] = static_cast<char>(c);
    }
}

void decodeDescriptor(const unsigned char* data, std::size_t size, std::size_t descriptor, DisplayInfo::Display& record)
{
    // Display descriptors start with two zero bytes (a detailed timing has its pixel clock there).
    if (data[descriptor] != 0 || data[descriptor + 1] != 0)
        return;
    // Byte 3 holds the tag that tells what the text is; descriptors with other tags are ignored.
    switch (data[descriptor + 3])
    {
    case TAG_SERIAL_NUMBER:
        record.hasSerialNumberString = true;
        copyDescriptorText(data, size, descriptor, record.serialNumberString);
        break;
    case TAG_DATA_STRING:
        record.hasDataString = true;
        copyDescriptorText(data, size, descriptor, record.dataString);
        break;
    case TAG_PRODUCT_NAME:
        record.hasProductName = true;
        copyDescriptorText(data, size, descriptor, record.productName);
        break;
    default:
        break;
    }
}

// Bits 6..4 of the video input byte: 1..6 name 6..16 bits per primary, 7 is reserved.
int colorBitDepthCode(unsigned char input)
{
    // For 0xA5 the shift gives 0x0A and the mask 2, the code for 8 bits per primary. The code is
    // stored, not the number of bits.
    int code = (input >> 4) & 0x07;
    return code == 7 ? 0 : code;
}

// Bits 3..0: 1 DVI, 2 HDMI-a, 3 HDMI-b, 4 MDDI, 5 DisplayPort; the rest is reserved.
int digitalInterfaceCode(unsigned char input)
{
    // For 0xA5 this gives 5, DisplayPort.
    int code = input & 0x0F;
    return code > 5 ? 0 : code;
}

} // namespace

// Leaves the adapter, monitor and placement fields alone, because the device id is still needed to
// match the next candidate. A new EDID field must be reset here too, or a rejected block's value
// would stay in the record.
void clearEdidFields(DisplayInfo::Display& record)
{
    std::memset(record.manufacturerCode, 0, sizeof record.manufacturerCode);
    std::memset(record.modelNumber, 0, sizeof record.modelNumber);
    record.serialNumber = 0;
    record.isWeekOfManufactureValid = false;
    record.weekOfManufacture = 0;
    record.isYearOfManufacture = 0;
    record.yearOfManufacture = 0;
    record.edidVersion = 0;
    record.edidRevision = 0;
    record.isDigitalInput = 0;
    record.colorBitDepth = 0;
    record.digitalInterface = 0;
    record.hasSerialNumberString = false;
    std::memset(record.serialNumberString, 0, sizeof record.serialNumberString);
    record.hasDataString = false;
    std::memset(record.dataString, 0, sizeof record.dataString);
    record.hasProductName = false;
    std::memset(record.productName, 0, sizeof record.productName);
}

bool decodeEdid(const unsigned char* data, std::size_t size, DisplayInfo::Display& record)
{
    // The same record is reused for candidate after candidate, so values from the previous block
    // must go first, even when data is null.
    clearEdidFields(record);
    if (!data)
        return false;
    if (size > MANUFACTURER + 1)
    {
        // Three letters of five bits each, 1 = 'A', big-endian across bytes 8 and 9.
        unsigned char high = data[MANUFACTURER];
        unsigned char low = data[MANUFACTURER + 1];
        // Bytes 0x04 0x43 give 1, 2 and 3, hence "ABC". The middle letter takes its upper two bits
        // from the first byte and its lower three from the second.
        record.manufacturerCode[0] = static_cast<char>(((high >> 2) & 0x1F) + 0x40);
        record.manufacturerCode[1] = static_cast<char>((((high & 0x03) << 3) | (low >> 5)) + 0x40);
        record.manufacturerCode[2] = static_cast<char>((low & 0x1F) + 0x40);
    }
    // The product code is little-endian, so the higher byte is printed first: 0x34 0x12 becomes
    // "1234".
    if (size > PRODUCT + 1)
        std::snprintf(record.modelNumber, sizeof record.modelNumber, "%.2X%.2X", data[PRODUCT + 1], data[PRODUCT]);
    // Also little-endian. Each byte is widened to unsigned before its shift, since a byte of 0x80
    // or more shifted by 24 would not fit a signed int.
    if (size > SERIAL + 3)
        record.serialNumber =
            static_cast<std::uint32_t>(data[SERIAL]) | static_cast<std::uint32_t>(data[SERIAL + 1]) << 8 |
            static_cast<std::uint32_t>(data[SERIAL + 2]) << 16 | static_cast<std::uint32_t>(data[SERIAL + 3]) << 24;
    if (size > WEEK)
    {
        unsigned char week = data[WEEK];
        // Outside 1 to 54 the week stays 0 and is marked invalid.
        record.isWeekOfManufactureValid = week >= 1 && week <= 54;
        if (record.isWeekOfManufactureValid)
            record.weekOfManufacture = week;
        // 0xFF in the week byte makes the year a model year.
        record.isYearOfManufacture = week != 0xFF ? 1 : 0;
    }
    // The byte counts years from 1990: 30 means 2020.
    if (size > YEAR)
        record.yearOfManufacture = data[YEAR] + 1990;
    if (size > VERSION)
        record.edidVersion = data[VERSION];
    if (size > REVISION)
        record.edidRevision = data[REVISION];
    if (size > VIDEO_INPUT)
    {
        unsigned char input = data[VIDEO_INPUT];
        record.isDigitalInput = (input & 0x80) ? 1 : 0;
        // The low bits have this meaning only for digital inputs; for analogue ones both codes
        // stay 0.
        if (record.isDigitalInput)
        {
            record.colorBitDepth = colorBitDepthCode(input);
            record.digitalInterface = digitalInterfaceCode(input);
        }
    }
    if (size >= DESCRIPTOR_BLOCK_SIZE)
        for (std::size_t descriptor : DESCRIPTORS)
            decodeDescriptor(data, size, descriptor, record);
    // True once the data reaches the video input byte; the text descriptors are optional.
    return size > VIDEO_INPUT;
}

// Expects ids shaped like MONITOR\ABC1234\..., with the three-letter manufacturer at index 8 and
// the model from index 11 to the next backslash or the end.
bool edidMatchesMonitorDeviceId(const DisplayInfo::Display& record, const char* monitorDeviceId)
{
    constexpr std::size_t CODE = 8;
    constexpr std::size_t MODEL = 11;
    // Starts beyond the backslash at index 7, which would otherwise be found first.
    constexpr std::size_t SEARCH_FROM = 9;
    if (!monitorDeviceId)
        return false;
    std::size_t length = 0;
    while (length < DisplayInfo::DEVICE_ID_MAX_LENGTH && monitorDeviceId[length] != '\0')
        ++length;
    // Ensures that the three manufacturer characters exist and that length - SEARCH_FROM below
    // cannot wrap around.
    if (length < MODEL)
        return false;
    if (std::strncmp(monitorDeviceId + CODE, record.manufacturerCode, 3) != 0)
        return false;
    const void* backslash = std::memchr(monitorDeviceId + SEARCH_FROM, '\\', length - SEARCH_FROM);
    std::size_t end =
        backslash ? static_cast<std::size_t>(static_cast<const char*>(backslash) - monitorDeviceId) : length;
    std::size_t modelLength = std::strlen(record.modelNumber);
    // A backslash at index 9 or 10 puts end before MODEL, so that is tested before the unsigned
    // subtraction. Equal lengths are required so that model "1234" does not match an id with
    // "12345".
    return end >= MODEL && end - MODEL == modelLength &&
           std::memcmp(monitorDeviceId + MODEL, record.modelNumber, modelLength) == 0;
}

} // namespace holvek::common::display
