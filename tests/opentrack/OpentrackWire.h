#pragma once

#include "OpentrackDatagram.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace holvek::opentrack::test
{

// The bytes opentrack's UDP output sends for one pose: six doubles, least significant byte first.
inline std::vector<unsigned char> encodeDatagram(const OpentrackPose& pose)
{
    const double values[6] = {pose.x, pose.y, pose.z, pose.yaw, pose.pitch, pose.roll};
    std::vector<unsigned char> wire;
    for (double value : values)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 8; ++i)
            wire.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    }
    return wire;
}

} // namespace holvek::opentrack::test
