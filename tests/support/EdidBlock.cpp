/*
 * Builds a 128-byte EDID base block from a description, for tests that need a monitor with known
 * properties. The block starts as zeros, the fields, timing and descriptors are written at their
 * fixed offsets, and the checksum comes last because it covers everything before it.
 */
#include "holvek/test/EdidBlock.h"

#include <algorithm>

namespace holvek::test
{

namespace
{

void writeDescriptor(std::vector<unsigned char>& block, std::size_t offset, const EdidDescription::Descriptor& d)
{
    // Tag 0 means no descriptor: the slot keeps its zeros.
    if (d.tag == 0)
        return;
    block[offset + 3] = d.tag;
    // The text field has 13 bytes; longer text is cut, shorter text is padded with spaces.
    std::size_t length = std::min<std::size_t>(d.text.size(), 13);
    for (std::size_t i = 0; i < 13; ++i)
        block[offset + 5 + i] = ' ';
    std::copy(d.text.begin(), d.text.begin() + static_cast<std::ptrdiff_t>(length),
              block.begin() + static_cast<std::ptrdiff_t>(offset + 5));
    // A text of 13 characters fills the field and leaves no room for the line feed.
    if (d.lineFeed && length < 13)
        block[offset + 5 + length] = 0x0A;
}

void writeTiming(std::vector<unsigned char>& block, const EdidDescription::Timing& t)
{
    if (t.pixelClockKHz == 0)
        return;
    unsigned char* p = block.data() + 54;
    int clock = t.pixelClockKHz / 10; // units of 10 kHz
    p[0] = static_cast<unsigned char>(clock & 0xFF);
    p[1] = static_cast<unsigned char>(clock >> 8);
    p[2] = static_cast<unsigned char>(t.width & 0xFF);
    p[3] = static_cast<unsigned char>(t.horizontalBlank & 0xFF);
    // The upper four bits of two values share a byte. Width 1920 (0x780) and blanking 280 (0x118)
    // give 0x80, 0x18 and 0x71.
    p[4] = static_cast<unsigned char>(((t.width >> 8) << 4) | (t.horizontalBlank >> 8));
    p[5] = static_cast<unsigned char>(t.height & 0xFF);
    p[6] = static_cast<unsigned char>(t.verticalBlank & 0xFF);
    p[7] = static_cast<unsigned char>(((t.height >> 8) << 4) | (t.verticalBlank >> 8));
    p[12] = static_cast<unsigned char>(t.widthMm & 0xFF);
    p[13] = static_cast<unsigned char>(t.heightMm & 0xFF);
    p[14] = static_cast<unsigned char>(((t.widthMm >> 8) << 4) | (t.heightMm >> 8));
}

} // namespace

std::vector<unsigned char> makeEdid(const EdidDescription& d)
{
    std::vector<unsigned char> block(128, 0);
    const unsigned char header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::copy(header, header + 8, block.begin());
    auto letter = [&](std::size_t i) { return i < d.manufacturer.size() ? (d.manufacturer[i] - 'A' + 1) & 0x1F : 0; };
    // Three letters of five bits each, with A as 1; a missing letter counts as 0.
    int id = (letter(0) << 10) | (letter(1) << 5) | letter(2);
    block[8] = static_cast<unsigned char>(id >> 8);
    block[9] = static_cast<unsigned char>(id & 0xFF);
    block[10] = static_cast<unsigned char>(d.product & 0xFF);
    block[11] = static_cast<unsigned char>(d.product >> 8);
    for (int i = 0; i < 4; ++i)
        block[12 + i] = static_cast<unsigned char>((d.serial >> (8 * i)) & 0xFF);
    block[16] = d.week;
    block[17] = static_cast<unsigned char>(d.year - 1990);
    block[18] = d.version;
    block[19] = d.revision;
    block[20] = d.videoInput;
    block[21] = d.widthCm;
    block[22] = d.heightCm;
    writeTiming(block, d.timing);
    const std::size_t offsets[3] = {72, 90, 108};
    for (int i = 0; i < 3; ++i)
        writeDescriptor(block, offsets[i], d.descriptors[i]);
    unsigned int sum = 0;
    for (std::size_t i = 0; i < 127; ++i)
        sum += block[i];
    // Makes all 128 bytes add up to a multiple of 256. The outer remainder turns 256 into 0 when
    // the sum already is one.
    block[127] = static_cast<unsigned char>((256 - sum % 256) % 256);
    return block;
}

EdidDescription::Timing fullHdTiming(int widthMm, int heightMm)
{
    // 60 Hz: 2200 x 1125 pixels with blanking, times 60, is 148,500 kHz.
    return {148500, 1920, 280, 1080, 45, widthMm, heightMm};
}

} // namespace holvek::test
