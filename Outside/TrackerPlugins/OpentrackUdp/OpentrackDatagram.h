#pragma once

#include <cstddef>

// opentrack's "UDP over network" output: each datagram is exactly six little-endian IEEE 754
// doubles, x, y, z in centimetres and then yaw, pitch, roll in degrees, nothing else.

namespace holvek::opentrack
{

// The values of one datagram, as sent.
struct OpentrackPose
{
    double x;     // centimetres
    double y;     // centimetres
    double z;     // centimetres
    double yaw;   // degrees
    double pitch; // degrees
    double roll;  // degrees
};

// What the parser made of one datagram; the rejections are counted separately by the plug-in.
enum DatagramStatus
{
    DATAGRAM_ACCEPTED = 0,
    DATAGRAM_WRONG_SIZE = 1,   // not exactly DATAGRAM_SIZE bytes
    DATAGRAM_NOT_FINITE = 2,   // a NaN or an infinity among the six values
    DATAGRAM_OUT_OF_RANGE = 3, // finite, but a position beyond what a tracked head can report
    DATAGRAM_STATUS_COUNT = 4
};

constexpr std::size_t DATAGRAM_SIZE = 48;

// The limit of a plausible head position. opentrack's translation is the head's offset from the
// point where the user centred the tracker, so more than 5 m along any axis means a broken sender.
// Angles have no limit: opentrack adds its zero-position offsets after its mapping curves, so a
// working sender can report a yaw of 200 degrees, which is -160.
constexpr double MAX_POSITION_CENTIMETRES = 500.0;

// An angle in degrees as the same turn within (-180, 180]; exact for any finite angle.
double wrapDegrees(double degrees);

// Decodes one datagram. On DATAGRAM_ACCEPTED pose holds the six values with the three angles
// wrapped into (-180, 180]; otherwise pose is unchanged. The limit is inclusive: 500 cm is accepted.
DatagramStatus parseDatagram(const unsigned char* data, std::size_t size, OpentrackPose& pose);

// The short name of a status, for log entries ("accepted", "wrong size", "not finite", "out of range").
const char* datagramStatusName(DatagramStatus status);

} // namespace holvek::opentrack
