#include "ListenAddress.h"

#include "holvek/test/CaseName.h"
#include "holvek/test/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace holvek::opentrack
{
namespace
{

struct AddressCase
{
    const char* name;
    const char* text;
    bool accepted;
    std::uint32_t address;
};

class Ipv4Address : public testing::TestWithParam<AddressCase>
{
};

TEST_P(Ipv4Address, ReadsDottedQuadsOnly)
{
    const AddressCase& c = GetParam();
    // The marker equals no accepted row's address, so a parser that returned true without writing
    // its result would fail as well.
    std::uint32_t address = 0xDEADBEEFu;
    EXPECT_EQ(parseIpv4Address(c.text, address), c.accepted);
    EXPECT_EQ(address, c.accepted ? c.address : 0xDEADBEEFu);
}

// Each refused row breaks one rule. "127.0.1" is a short form that inet_aton would take, and
// "0127" has a value that would fit if its leading zero were dropped; both are refused, so exactly
// four parts of one to three digits remain.
const AddressCase ADDRESS_CASES[] = {AddressCase{"Loopback", "127.0.0.1", true, 0x7F000001u},
                                     AddressCase{"Any", "0.0.0.0", true, 0u},
                                     AddressCase{"Lan", "192.168.1.20", true, 0xC0A80114u},
                                     AddressCase{"Broadcast", "255.255.255.255", true, 0xFFFFFFFFu},
                                     AddressCase{"Null", nullptr, false, 0},
                                     AddressCase{"Empty", "", false, 0},
                                     AddressCase{"PartTooBig", "256.0.0.1", false, 0},
                                     AddressCase{"ThreeParts", "127.0.1", false, 0},
                                     AddressCase{"FiveParts", "1.2.3.4.5", false, 0},
                                     AddressCase{"TrailingSpace", "127.0.0.1 ", false, 0},
                                     AddressCase{"FourDigits", "0127.0.0.1", false, 0},
                                     AddressCase{"HostName", "localhost", false, 0},
                                     AddressCase{"Signed", "+1.2.3.4", false, 0},
                                     AddressCase{"EmptyPart", "1..3.4", false, 0}};

INSTANTIATE_TEST_SUITE_P(Cases, Ipv4Address, testing::ValuesIn(ADDRESS_CASES), holvek::test::CaseName());

TEST(ListenPort, AcceptsOneTo65535Only)
{
    std::uint16_t port = 7;
    EXPECT_TRUE(parsePort("1", port));
    EXPECT_EQ(port, 1);
    EXPECT_TRUE(parsePort("65535", port));
    EXPECT_EQ(port, 65535);
    // 65536 narrowed to 16 bits would become 0, and 99999 would become 34463, so the range has to
    // be checked before the value is stored.
    for (const char* refused : {"0", "65536", "99999", "", "42x", "-1", " 4242", "123456"})
    {
        // Set back for each text, so that one wrongly accepted value does not fail the texts after
        // it too.
        port = 7;
        EXPECT_FALSE(parsePort(refused, port)) << refused;
        EXPECT_EQ(port, 7) << refused;
    }
    EXPECT_FALSE(parsePort(nullptr, port));
}

struct SenderCase
{
    const char* name;
    const char* text;
    bool accepted;
    UdpEndpoint sender;
};

class NamedSender : public testing::TestWithParam<SenderCase>
{
};

TEST_P(NamedSender, IsAnAddressWithAnOptionalPort)
{
    const SenderCase& c = GetParam();
    UdpEndpoint sender{0xDEADBEEFu, 7};
    EXPECT_EQ(parseSender(c.text, sender), c.accepted);
    const UdpEndpoint expected = c.accepted ? c.sender : UdpEndpoint{0xDEADBEEFu, 7};
    EXPECT_EQ(sender.address, expected.address);
    EXPECT_EQ(sender.port, expected.port);
}

// A text without a colon yields port 0, which stands for any port. An explicit ":0" is therefore
// refused and not quietly read as that wildcard.
const SenderCase SENDER_CASES[] = {SenderCase{"AnyPort", "127.0.0.1", true, {0x7F000001u, 0}},
                                   SenderCase{"WithPort", "192.168.1.20:40001", true, {0xC0A80114u, 40001}},
                                   SenderCase{"EmptyPort", "127.0.0.1:", false, {}},
                                   SenderCase{"PortZero", "127.0.0.1:0", false, {}},
                                   SenderCase{"PortOnly", ":4242", false, {}},
                                   SenderCase{"HostName", "localhost:4242", false, {}},
                                   SenderCase{"TwoColons", "127.0.0.1:1:2", false, {}},
                                   SenderCase{"Null", nullptr, false, {}}};

INSTANTIATE_TEST_SUITE_P(Cases, NamedSender, testing::ValuesIn(SENDER_CASES), holvek::test::CaseName());

// The parameterized suite above runs as Cases/NamedSender, so this plain TEST can share the name
// without mixing fixtures. The first argument is the configured sender, the second the one a
// datagram came from.
TEST(NamedSender, WithoutAPortMatchesEveryPortOfItsAddress)
{
    EXPECT_TRUE(isNamedSender(UdpEndpoint{0x7F000001u, 0}, UdpEndpoint{0x7F000001u, 50000}));
    EXPECT_TRUE(isNamedSender(UdpEndpoint{0x7F000001u, 5}, UdpEndpoint{0x7F000001u, 5}));
    EXPECT_FALSE(isNamedSender(UdpEndpoint{0x7F000001u, 5}, UdpEndpoint{0x7F000001u, 6}));
    // Port 0 loosens the port only; the address must still match.
    EXPECT_FALSE(isNamedSender(UdpEndpoint{0x7F000001u, 0}, UdpEndpoint{0x7F000002u, 5}));
}

TEST(ListenAddressFromEnvironment, IsTheLoopbackOn4242UnlessToldOtherwise)
{
    test::ScopedEnvironment environment;
    // Unset first, so that values in the shell that runs the tests cannot replace the defaults.
    environment.unset(ADDRESS_VARIABLE);
    environment.unset(PORT_VARIABLE);
    // A good read must clear the text left by an earlier call, not just leave it alone.
    std::string warning = "stale";
    ListenAddress listen = listenAddressFromEnvironment(warning);
    EXPECT_EQ(listen.address, 0x7F000001u);
    EXPECT_EQ(listen.port, 4242);
    EXPECT_EQ(listen.text, "127.0.0.1:4242");
    EXPECT_EQ(warning, "");

    environment.set(ADDRESS_VARIABLE, "0.0.0.0");
    environment.set(PORT_VARIABLE, "5555");
    listen = listenAddressFromEnvironment(warning);
    EXPECT_EQ(listen.text, "0.0.0.0:5555");
    EXPECT_EQ(warning, "");
}

TEST(ListenAddressFromEnvironment, KeepsTheDefaultsForValuesItCannotRead)
{
    test::ScopedEnvironment environment;
    environment.set(ADDRESS_VARIABLE, "example.org");
    environment.set(PORT_VARIABLE, "70000");
    std::string warning;
    const ListenAddress listen = listenAddressFromEnvironment(warning);
    EXPECT_EQ(listen.text, "127.0.0.1:4242");
    // Both bad values must appear in the one warning, each quoted after its variable's name; a
    // second message that overwrote the first would fail here.
    EXPECT_NE(warning.find("HOLVEK_OPENTRACK_ADDRESS \"example.org\""), std::string::npos) << warning;
    EXPECT_NE(warning.find("HOLVEK_OPENTRACK_PORT \"70000\""), std::string::npos) << warning;
}

} // namespace
} // namespace holvek::opentrack
