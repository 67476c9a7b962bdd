#pragma once

#include <cstdint>
#include <string>

// Where the plug-in listens: 127.0.0.1 port 4242 unless the environment says otherwise. Listening
// on another interface (for opentrack on a second machine) is the user's decision, made with
// HOLVEK_OPENTRACK_ADDRESS.

namespace holvek::opentrack
{

constexpr const char* ADDRESS_VARIABLE = "HOLVEK_OPENTRACK_ADDRESS";
constexpr const char* PORT_VARIABLE = "HOLVEK_OPENTRACK_PORT";
constexpr const char* DEFAULT_ADDRESS = "127.0.0.1";
constexpr std::uint16_t DEFAULT_PORT = 4242;

// A dotted-quad IPv4 address ("a.b.c.d", each 0 to 255 in decimal, no leading sign, spaces or
// more than three digits); the result has a in its top byte. False (address unchanged) otherwise.
bool parseIpv4Address(const char* text, std::uint32_t& address);

// A decimal port from 1 to 65535, digits only. False (port unchanged) otherwise.
bool parsePort(const char* text, std::uint16_t& port);

struct ListenAddress
{
    std::uint32_t address; // host order, a.b.c.d with a in the top byte
    std::uint16_t port;
    std::string text; // "a.b.c.d:port", for log entries
};

// The defaults with the environment's values applied. A variable that is set but cannot be read
// keeps its default and its text is put in warning (empty when both were fine or unset).
ListenAddress listenAddressFromEnvironment(std::string& warning);

} // namespace holvek::opentrack
