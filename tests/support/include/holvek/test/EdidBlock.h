#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace holvek::test
{

// A monitor's identity as it goes into a 128-byte EDID base block.
struct EdidDescription
{
    // A display descriptor (bytes 72, 90, 108). Text shorter than 13 characters is ended with a line
    // feed and padded with spaces, as monitors write it, unless lineFeed is false (then padded with
    // spaces only). Tag 0 leaves the descriptor all zero.
    struct Descriptor
    {
        std::uint8_t tag = 0;
        std::string text;
        bool lineFeed = true;
    };

    // The first detailed timing (byte 54): the preferred mode. A pixel clock of 0 leaves it zero.
    struct Timing
    {
        int pixelClockKHz = 0;
        int width = 0;
        int horizontalBlank = 0;
        int height = 0;
        int verticalBlank = 0;
        int widthMm = 0;
        int heightMm = 0;
    };

    std::string manufacturer = "HVK"; // three letters A..Z
    std::uint16_t product = 0x1234;
    std::uint32_t serial = 0;
    std::uint8_t week = 12;
    int year = 2020; // 1990 .. 2245
    std::uint8_t version = 1;
    std::uint8_t revision = 4;
    std::uint8_t videoInput = 0xA5; // digital, 8 bits, DisplayPort
    std::uint8_t widthCm = 0;
    std::uint8_t heightCm = 0;
    Timing timing;
    Descriptor descriptors[3];
};

// A 128-byte EDID base block: fixed header, the fields above, and a correct checksum.
std::vector<unsigned char> makeEdid(const EdidDescription& description);

// The preferred timing of CEA mode 16 (1920 x 1080 at exactly 60 Hz: 148.5 MHz over 2200 x 1125),
// with the given image size.
EdidDescription::Timing fullHdTiming(int widthMm, int heightMm);

} // namespace holvek::test
