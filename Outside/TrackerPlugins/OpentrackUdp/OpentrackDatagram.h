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
    DATAGRAM_OUT_OF_RANGE = 3, // finite, but beyond what a tracked head can report
    DATAGRAM_STATUS_COUNT = 4
};

constexpr std::size_t DATAGRAM_SIZE = 48;

// The limits of a plausible head pose. opentrack's translation is the head's offset from the
// point where the user centred the tracker, so more than 5 m along any axis means a broken sender;
// its angles are reported within a half turn either way.
constexpr double MAX_POSITION_CENTIMETRES = 500.0;
constexpr double MAX_ANGLE_DEGREES = 180.0;

// Decodes one datagram. On DATAGRAM_ACCEPTED pose holds the six values; otherwise pose is unchanged.
// Both limits are inclusive: 500 cm and 180 degrees are accepted.
DatagramStatus parseDatagram(const unsigned char* data, std::size_t size, OpentrackPose& pose);

// The short name of a status, for log entries ("accepted", "wrong size", "not finite", "out of range").
const char* datagramStatusName(DatagramStatus status);

} // namespace holvek::opentrack
