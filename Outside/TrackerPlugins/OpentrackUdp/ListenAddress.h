#pragma once

#include <cstdint>
#include <string>

// Where the plug-in listens: 127.0.0.1 port 4242 unless the environment says otherwise. Listening
// on another interface (for opentrack on a second machine) is the user's decision, made with
// HOLVEK_OPENTRACK_ADDRESS. Whom it listens to: the first sender heard, or the one named by
// HOLVEK_OPENTRACK_SENDER.

namespace holvek::opentrack
{

constexpr const char* ADDRESS_VARIABLE = "HOLVEK_OPENTRACK_ADDRESS";
constexpr const char* PORT_VARIABLE = "HOLVEK_OPENTRACK_PORT";
constexpr const char* SENDER_VARIABLE = "HOLVEK_OPENTRACK_SENDER";
constexpr const char* DEFAULT_ADDRESS = "127.0.0.1";
constexpr std::uint16_t DEFAULT_PORT = 4242;

// A dotted-quad IPv4 address ("a.b.c.d", each 0 to 255 in decimal, no leading sign, spaces or
// more than three digits); the result has a in its top byte. False (address unchanged) otherwise.
bool parseIpv4Address(const char* text, std::uint32_t& address);

// A decimal port from 1 to 65535, digits only. False (port unchanged) otherwise.
bool parsePort(const char* text, std::uint16_t& port);

// One IPv4 address and port, both in host order (a.b.c.d with a in the top byte).
struct UdpEndpoint
{
    std::uint32_t address = 0;
    std::uint16_t port = 0;

    bool operator==(const UdpEndpoint& other) const { return address == other.address && port == other.port; }
    bool operator!=(const UdpEndpoint& other) const { return !(*this == other); }
};

// "a.b.c.d:port", for log entries; ":port" is left out for port 0.
std::string endpointText(const UdpEndpoint& endpoint);

// A sender as the user names it: "a.b.c.d" (any port: opentrack sends from a port the system
// picks anew at each start) or "a.b.c.d:port". False (sender unchanged) otherwise.
bool parseSender(const char* text, UdpEndpoint& sender);

// Whether a datagram from `from` comes from the named sender (port 0 in it: any port).
bool isNamedSender(const UdpEndpoint& named, const UdpEndpoint& from);

struct ListenAddress
{
    std::uint32_t address; // host order, a.b.c.d with a in the top byte
    std::uint16_t port;
    std::string text; // "a.b.c.d:port", for log entries
};

// The defaults with the environment's values applied. A variable that is set but cannot be read
// keeps its default and its text is put in warning (empty when both were fine or unset).
ListenAddress listenAddressFromEnvironment(std::string& warning);

// The sender named by HOLVEK_OPENTRACK_SENDER: true with it in sender. False when the variable is
// unset, or set but unreadable (then its text is put in warning, and the first sender heard is
// followed, as without it).
bool namedSenderFromEnvironment(UdpEndpoint& sender, std::string& warning);

} // namespace holvek::opentrack
