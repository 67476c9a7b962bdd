// The opentrack datagram parser, the axis convention and the listening-address parsers on any
// bytes: an accepted datagram holds three positions within the head's limit that encode back to the
// same bytes and three angles wrapped into (-180, 180] that are the sent ones up to whole turns, and
// gives a finite rigid pose; an accepted address or port is what it says.
#include "ListenAddress.h"
#include "OpentrackAxes.h"
#include "OpentrackDatagram.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace holvek::opentrack;

namespace
{

[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "opentrack_datagram_fuzzer: %s\n", what);
    std::abort();
}

void checkDatagram(const std::uint8_t* data, std::size_t size)
{
    OpentrackPose pose{7, 7, 7, 7, 7, 7};
    const DatagramStatus status = parseDatagram(data, size, pose);
    if (status != DATAGRAM_ACCEPTED)
    {
        if (pose.x != 7 || pose.y != 7 || pose.z != 7 || pose.yaw != 7 || pose.pitch != 7 || pose.roll != 7)
            fault("a refused datagram changed the pose");
        if ((size != DATAGRAM_SIZE) != (status == DATAGRAM_WRONG_SIZE))
            fault("the size verdict does not match the size");
        return;
    }
    const double values[6] = {pose.x, pose.y, pose.z, pose.yaw, pose.pitch, pose.roll};
    for (int i = 0; i < 6; ++i)
    {
        if (!std::isfinite(values[i]))
            fault("an accepted value is not finite");
        // Little-endian on the wire, whatever the host order.
        std::uint64_t bits = 0;
        for (int b = 7; b >= 0; --b)
            bits = (bits << 8) | data[8 * i + b];
        double sent;
        std::memcpy(&sent, &bits, sizeof sent);
        if (i < 3)
        {
            if (std::fabs(values[i]) > MAX_POSITION_CENTIMETRES)
                fault("an accepted position is beyond its limit");
            if (values[i] != sent)
                fault("an accepted position is not the one sent");
        }
        else
        {
            if (!(values[i] > -180.0 && values[i] <= 180.0))
                fault("an accepted angle is not within (-180, 180]");
            if (std::fmod(values[i] - std::fmod(sent, 360.0), 360.0) != 0.0)
                fault("an accepted angle is not the sent one up to whole turns");
        }
    }
    const holvek::common::Matrix4 m = trackerPoseFromOpentrack(pose);
    for (int r = 0; r < 3; ++r)
    {
        if (!std::isfinite(m.m[r][3]) || std::fabs(m.m[r][3]) > 5.0f)
            fault("the position is not finite or beyond 5 m");
        for (int c = 0; c < 3; ++c)
        {
            double dot = 0.0;
            for (int k = 0; k < 3; ++k)
                dot += static_cast<double>(m.m[k][r]) * m.m[k][c];
            // Float quaternions and their matrix: the columns are orthonormal to a few float ulps.
            if (std::fabs(dot - (r == c ? 1.0 : 0.0)) > 1e-5)
                fault("the rotation is not orthonormal");
        }
    }
    if (m.m[3][0] != 0.0f || m.m[3][1] != 0.0f || m.m[3][2] != 0.0f || m.m[3][3] != 1.0f)
        fault("the last row is not (0, 0, 0, 1)");
}

void checkAddressText(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::uint32_t address = 0xDEADBEEFu;
    if (parseIpv4Address(text.c_str(), address))
    {
        if (std::strlen(text.c_str()) > 15)
            fault("an accepted address is longer than a dotted quad");
        // The four parts read back in decimal give the address.
        unsigned parts[4];
        char end;
        if (std::sscanf(text.c_str(), "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3], &end) != 4)
            fault("an accepted address is not four dotted numbers");
        const std::uint32_t expected = (parts[0] << 24) | (parts[1] << 16) | (parts[2] << 8) | parts[3];
        if (address != expected)
            fault("an accepted address reads differently");
    }
    else if (address != 0xDEADBEEFu)
        fault("a refused address changed the result");
    std::uint16_t port = 7;
    if (parsePort(text.c_str(), port))
    {
        if (port == 0 || std::strtoul(text.c_str(), nullptr, 10) != port)
            fault("an accepted port reads differently");
    }
    else if (port != 7)
        fault("a refused port changed the result");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkDatagram(data, size);
    checkAddressText(data, size);
    return 0;
}
