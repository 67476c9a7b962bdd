/*
 * Turns the raw bytes of one datagram into a pose: the size is checked first, then the six numbers
 * are decoded, tested for finiteness and range, and only then stored with their angles wrapped.
 */
#include "OpentrackDatagram.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace holvek::opentrack
{
namespace
{

// Byte by byte, so the result is the same on any host byte order.
double readLittleEndianDouble(const unsigned char* bytes)
{
    // Starts at the last byte, the most significant: 00 00 00 00 00 00 F0 3F becomes
    // 0x3FF0000000000000, which is 1.0.
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | bytes[i];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

double wrapDegrees(double degrees)
{
    // fmod is exact, so a whole number of turns is removed without rounding.
    double wrapped = std::fmod(degrees, 360.0);
    // fmod keeps the sign and leaves (-360, 360), so one correction is enough: 200 becomes -160,
    // and -180 becomes 180.
    if (wrapped > 180.0)
        wrapped -= 360.0;
    else if (wrapped <= -180.0)
        wrapped += 360.0;
    return wrapped;
}

DatagramStatus parseDatagram(const unsigned char* data, std::size_t size, OpentrackPose& pose)
{
    if (size != DATAGRAM_SIZE || data == nullptr)
        return DATAGRAM_WRONG_SIZE;
    // Decoded into a local array, so a rejected datagram leaves the caller's pose as it was.
    double values[6];
    for (int i = 0; i < 6; ++i)
        values[i] = readLittleEndianDouble(data + 8 * i);
    for (double value : values)
        if (!std::isfinite(value))
            return DATAGRAM_NOT_FINITE;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(values[i]) > MAX_POSITION_CENTIMETRES)
            return DATAGRAM_OUT_OF_RANGE;
    pose = OpentrackPose{
        values[0], values[1], values[2], wrapDegrees(values[3]), wrapDegrees(values[4]), wrapDegrees(values[5])};
    return DATAGRAM_ACCEPTED;
}

const char* datagramStatusName(DatagramStatus status)
{
    switch (status)
    {
    case DATAGRAM_ACCEPTED:
        return "accepted";
    case DATAGRAM_WRONG_SIZE:
        return "wrong size";
    case DATAGRAM_NOT_FINITE:
        return "not finite";
    case DATAGRAM_OUT_OF_RANGE:
        return "out of range";
    default:
        return "unknown";
    }
}

} // namespace holvek::opentrack
