/*
 * Turns two environment variables into the address and port to listen on. Each text goes through a
 * strict parser built on a shared digit reader, which moves the caller's pointer past the digits
 * it took. A text that fails leaves the default already in the result, and the printable form is
 * made last from the values that held.
 */
#include "ListenAddress.h"

#include <cstdlib>

namespace holvek::opentrack
{
namespace
{

// Up to maxDigits decimal digits at text; false when there are none or more.
bool readDecimal(const char*& text, int maxDigits, unsigned long& value)
{
    value = 0;
    int digits = 0;
    while (*text >= '0' && *text <= '9')
    {
        // The limit is tested before the value grows, so five digits reach at most 99999 and
        // cannot overflow.
        if (++digits > maxDigits)
            return false;
        value = value * 10 + static_cast<unsigned long>(*text - '0');
        ++text;
    }
    return digits > 0;
}

std::string addressText(std::uint32_t address, std::uint16_t port)
{
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF) + ":" + std::to_string(port);
}

} // namespace

bool parseIpv4Address(const char* text, std::uint32_t& address)
{
    if (text == nullptr)
        return false;
    std::uint32_t result = 0;
    for (int part = 0; part < 4; ++part)
    {
        // A text that ends early, such as "1.2", fails here on its terminator and returns before
        // anything beyond it is read.
        if (part > 0 && *text++ != '.')
            return false;
        unsigned long value;
        if (!readDecimal(text, 3, value) || value > 255)
            return false;
        result = (result << 8) | static_cast<std::uint32_t>(value);
    }
    if (*text != '\0')
        return false;
    address = result;
    return true;
}

bool parsePort(const char* text, std::uint16_t& port)
{
    if (text == nullptr)
        return false;
    unsigned long value;
    if (!readDecimal(text, 5, value) || *text != '\0' || value < 1 || value > 65535)
        return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

ListenAddress listenAddressFromEnvironment(std::string& warning)
{
    ListenAddress result{0x7F000001u, DEFAULT_PORT, std::string()};
    warning.clear();
    if (const char* address = std::getenv(ADDRESS_VARIABLE))
        if (!parseIpv4Address(address, result.address))
            warning += std::string(ADDRESS_VARIABLE) + " \"" + address + "\" is not an IPv4 address; using " +
                       DEFAULT_ADDRESS + ". ";
    if (const char* port = std::getenv(PORT_VARIABLE))
        if (!parsePort(port, result.port))
            warning += std::string(PORT_VARIABLE) + " \"" + port + "\" is not a port from 1 to 65535; using " +
                       std::to_string(DEFAULT_PORT) + ". ";
    // Each message ends in a space that parts it from the next, so the last one leaves a space to
    // drop.
    if (!warning.empty())
        warning.pop_back();
    result.text = addressText(result.address, result.port);
    return result;
}

} // namespace holvek::opentrack
