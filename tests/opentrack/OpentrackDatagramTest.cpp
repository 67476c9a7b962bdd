/*
 * Checks parseDatagram, which turns 48 bytes into six doubles, or refuses them with a status that
 * tells why and leaves the pose alone. One test writes its bytes by hand; the others build them
 * with encodeDatagram and then damage or vary one thing. Accepted positions are kept bit for bit,
 * while angles are wrapped into a half turn either way.
 */
#include "OpentrackDatagram.h"
#include "OpentrackWire.h"

#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace holvek::opentrack
{
namespace
{

using test::encodeDatagram;

// The bytes are written by hand because an order mistake shared by encoder and parser would cancel
// out in a round trip.
TEST(OpentrackDatagram, DecodesSixLittleEndianDoublesInOrder)
{
    // 1.0 is 0x3FF0000000000000: its bytes on the wire are 00 .. 00 F0 3F, whatever the host order.
    std::vector<unsigned char> wire(DATAGRAM_SIZE, 0);
    wire[6] = 0xF0;
    wire[7] = 0x3F;
    // -2.5 is 0xC004000000000000, in the fifth slot (pitch).
    wire[4 * 8 + 6] = 0x04;
    // Slot 4 starts at byte 32, so its top two bytes are 38 and 39; the top one, 0xC0, carries the
    // sign.
    wire[4 * 8 + 7] = 0xC0;
    OpentrackPose pose{};
    ASSERT_EQ(parseDatagram(wire.data(), wire.size(), pose), DATAGRAM_ACCEPTED);
    EXPECT_EQ(pose.x, 1.0);
    EXPECT_EQ(pose.y, 0.0);
    EXPECT_EQ(pose.z, 0.0);
    EXPECT_EQ(pose.yaw, 0.0);
    EXPECT_EQ(pose.pitch, -2.5);
    EXPECT_EQ(pose.roll, 0.0);
}

TEST(OpentrackDatagram, KeepsEveryBitOfEachValue)
{
    // The positions lie within the limits and the angles within a half turn, so nothing may change
    // them. A detour through float would show, as 1/3 has no exact binary form.
    const OpentrackPose sent{1.0 / 3.0, -123.456789, 499.999999, 179.875, -0.0001, -179.999};
    OpentrackPose received{};
    const std::vector<unsigned char> wire = encodeDatagram(sent);
    ASSERT_EQ(parseDatagram(wire.data(), wire.size(), received), DATAGRAM_ACCEPTED);
    EXPECT_EQ(received.x, sent.x);
    EXPECT_EQ(received.y, sent.y);
    EXPECT_EQ(received.z, sent.z);
    EXPECT_EQ(received.yaw, sent.yaw);
    EXPECT_EQ(received.pitch, sent.pitch);
    EXPECT_EQ(received.roll, sent.roll);
}

struct RefusedCase
{
    const char* name;
    std::vector<unsigned char> wire;
    DatagramStatus status;
};

// Replaces one value and keeps the other five valid, so a refusal can only come from that slot.
// The slot runs from 0 to 5 in wire order: x, y, z, yaw, pitch, roll.
std::vector<unsigned char> withValue(int slot, double value)
{
    OpentrackPose pose{1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
    double* values[] = {&pose.x, &pose.y, &pose.z, &pose.yaw, &pose.pitch, &pose.roll};
    *values[slot] = value;
    return encodeDatagram(pose);
}

// Cuts the end off or pads it with zeros. The values that remain whole are valid, which leaves the
// size as the only reason to refuse.
std::vector<unsigned char> resized(std::size_t size)
{
    std::vector<unsigned char> wire = encodeDatagram(OpentrackPose{1.0, 2.0, 3.0, 4.0, 5.0, 6.0});
    wire.resize(size, 0);
    return wire;
}

class OpentrackDatagramRefused : public testing::TestWithParam<RefusedCase>
{
};

TEST_P(OpentrackDatagramRefused, LeavesThePoseUntouched)
{
    const RefusedCase& c = GetParam();
    // No row sends a 7. With "NanRoll", a parser that stored values as it checked them would
    // already have put 1.0 into x.
    OpentrackPose pose{7.0, 7.0, 7.0, 7.0, 7.0, 7.0};
    // The empty row passes a null pointer with size 0, so the size must be checked before a byte
    // is read.
    EXPECT_EQ(parseDatagram(c.wire.empty() ? nullptr : c.wire.data(), c.wire.size(), pose), c.status);
    EXPECT_EQ(pose.x, 7.0);
    EXPECT_EQ(pose.roll, 7.0);
}

// NaN compares false with every limit, so a test such as x > 500 alone would let it through.
const double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();
const double INFINITE = std::numeric_limits<double>::infinity();

// Positions are centimetres: 500.001 is just past five metres. -1e300 is finite as a double but
// would overflow a float.
const RefusedCase REFUSED_CASES[] = {
    RefusedCase{"Empty", {}, DATAGRAM_WRONG_SIZE},
    RefusedCase{"OneShort", resized(47), DATAGRAM_WRONG_SIZE},
    RefusedCase{"OneLong", resized(49), DATAGRAM_WRONG_SIZE},
    RefusedCase{"TwoPoses", resized(96), DATAGRAM_WRONG_SIZE},
    RefusedCase{"NanX", withValue(0, NAN_VALUE), DATAGRAM_NOT_FINITE},
    RefusedCase{"NanRoll", withValue(5, NAN_VALUE), DATAGRAM_NOT_FINITE},
    RefusedCase{"InfinityZ", withValue(2, INFINITE), DATAGRAM_NOT_FINITE},
    RefusedCase{"MinusInfinityYaw", withValue(3, -INFINITE), DATAGRAM_NOT_FINITE},
    RefusedCase{"YBeyondFiveMetres", withValue(1, 500.001), DATAGRAM_OUT_OF_RANGE},
    RefusedCase{"XBeyondMinusFiveMetres", withValue(0, -500.001), DATAGRAM_OUT_OF_RANGE},
    RefusedCase{"ZHugeButFinite", withValue(2, -1e300), DATAGRAM_OUT_OF_RANGE}};

INSTANTIATE_TEST_SUITE_P(Cases, OpentrackDatagramRefused, testing::ValuesIn(REFUSED_CASES), holvek::test::CaseName());

TEST(OpentrackDatagram, AcceptsThePositionLimitsThemselves)
{
    OpentrackPose pose{};
    const std::vector<unsigned char> wire = encodeDatagram(OpentrackPose{500.0, -500.0, 500.0, 0.0, 0.0, 0.0});
    EXPECT_EQ(parseDatagram(wire.data(), wire.size(), pose), DATAGRAM_ACCEPTED);
    EXPECT_EQ(pose.x, 500.0);
    EXPECT_EQ(pose.y, -500.0);
}

// opentrack adds its zero offsets after its mapping curves, so a working sender's angles may lie
// beyond a half turn: each is the same turn within (-180, 180], in every slot, exactly.
struct WrapCase
{
    const char* name;
    double sent;
    double wrapped;
};

class OpentrackDatagramAngles : public testing::TestWithParam<WrapCase>
{
};

TEST_P(OpentrackDatagramAngles, AreWrappedIntoAHalfTurnEitherWay)
{
    const WrapCase& c = GetParam();
    // Slots 3 to 5 hold the angles; the positions before them are not wrapped.
    for (int slot = 3; slot < 6; ++slot)
    {
        OpentrackPose pose{};
        const std::vector<unsigned char> wire = withValue(slot, c.sent);
        ASSERT_EQ(parseDatagram(wire.data(), wire.size(), pose), DATAGRAM_ACCEPTED) << slot;
        const double angles[] = {pose.yaw, pose.pitch, pose.roll};
        // Exact equality works because the fractions in the table, such as .875 and .25, have
        // exact binary forms.
        EXPECT_EQ(angles[slot - 3], c.wrapped) << slot;
    }
}

// Whole turns are taken off or added: 725 - 720 is 5, and -3600.25 + 3600 is -0.25. -180 becomes
// 180 because the range leaves out its lower end.
const WrapCase WRAP_CASES[] = {WrapCase{"Inside", 179.875, 179.875},
                               WrapCase{"HalfTurnStays", 180.0, 180.0},
                               WrapCase{"MinusHalfTurnIsHalfTurn", -180.0, 180.0},
                               WrapCase{"JustBeyondHalfTurn", 180.5, -179.5},
                               WrapCase{"JustBeyondMinusHalfTurn", -180.5, 179.5},
                               WrapCase{"YawWithZeroOffset", 200.0, -160.0},
                               WrapCase{"WholeTurns", 725.0, 5.0},
                               WrapCase{"ManyTurnsBack", -3600.25, -0.25}};

INSTANTIATE_TEST_SUITE_P(Cases, OpentrackDatagramAngles, testing::ValuesIn(WRAP_CASES), holvek::test::CaseName());

} // namespace
} // namespace holvek::opentrack
