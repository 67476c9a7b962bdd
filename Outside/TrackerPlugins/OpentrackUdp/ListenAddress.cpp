/*
 * Turns environment text into IPv4 endpoints in host order, and endpoints back into text for the
 * log. The parsers share readDecimal and write their result only once the whole text has proved
 * valid. The environment readers rely on that: they pass in a default, and a failed parse leaves
 * it standing while a warning is composed.
 */
#include "ListenAddress.h"

#include <cstdlib>
#include <cstring>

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
        // The limit is checked before the digit is added, so value cannot overflow: five digits
        // reach 99999 at most. text is left after the last digit, where the caller goes on
        // reading.
        if (++digits > maxDigits)
            return false;
        value = value * 10 + static_cast<unsigned long>(*text - '0');
        ++text;
    }
    return digits > 0;
}

} // namespace

std::string endpointText(const UdpEndpoint& endpoint)
{
    const std::uint32_t a = endpoint.address;
    std::string text = std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 0xFF) + "." +
                       std::to_string((a >> 8) & 0xFF) + "." + std::to_string(a & 0xFF);
    if (endpoint.port != 0)
        text += ":" + std::to_string(endpoint.port);
    return text;
}

bool parseSender(const char* text, UdpEndpoint& sender)
{
    if (text == nullptr)
        return false;
    const char* colon = std::strchr(text, ':');
    const std::string address = colon ? std::string(text, colon) : std::string(text);
    UdpEndpoint parsed;
    if (!parseIpv4Address(address.c_str(), parsed.address))
        return false;
    if (colon && !parsePort(colon + 1, parsed.port))
        return false;
    sender = parsed;
    return true;
}

bool isNamedSender(const UdpEndpoint& named, const UdpEndpoint& from)
{
    return named.address == from.address && (named.port == 0 || named.port == from.port);
}

bool parseIpv4Address(const char* text, std::uint32_t& address)
{
    if (text == nullptr)
        return false;
    std::uint32_t result = 0;
    for (int part = 0; part < 4; ++part)
    {
        // Text that ends early, such as "1.2", stops here on its terminator, so nothing beyond it
        // is read.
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
    // readDecimal has to run first, since it sets value and moves text. "65536" passes the digit
    // limit and fails the range.
    if (!readDecimal(text, 5, value) || *text != '\0' || value < 1 || value > 65535)
        return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

ListenAddress listenAddressFromEnvironment(std::string& warning)
{
    // The number must stay equal to DEFAULT_ADDRESS, which the warning quotes as the address in
    // use.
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
    // Each message ends in a full stop and a space, so only the last space is dropped.
    if (!warning.empty())
        warning.pop_back();
    result.text = endpointText(UdpEndpoint{result.address, result.port});
    return result;
}

bool namedSenderFromEnvironment(UdpEndpoint& sender, std::string& warning)
{
    warning.clear();
    const char* text = std::getenv(SENDER_VARIABLE);
    // An empty variable counts as unset here and gives no warning.
    if (text == nullptr || *text == '\0')
        return false;
    if (parseSender(text, sender))
        return true;
    warning = std::string(SENDER_VARIABLE) + " \"" + text +
              "\" is not an IPv4 address with an optional :port; following the first sender heard.";
    return false;
}

} // namespace holvek::opentrack
