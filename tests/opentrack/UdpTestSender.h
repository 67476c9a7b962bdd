#pragma once

#include <cstddef>
#include <cstdint>

namespace holvek::opentrack::test
{

// The sending side of the loopback tests, as opentrack's UDP output does it: one unconnected
// IPv4 datagram socket bound to a port the system picks, each pose sent as one datagram to
// 127.0.0.1 and the port.
class UdpTestSender
{
public:
    UdpTestSender();
    ~UdpTestSender();
    UdpTestSender(const UdpTestSender&) = delete;
    UdpTestSender& operator=(const UdpTestSender&) = delete;

    // Whether the whole datagram went out.
    bool send(std::uint16_t port, const void* data, std::size_t size);

    // The port the datagrams come from (what the receiver sees as the sender's port).
    std::uint16_t localPort() const { return m_localPort; }

    // A port on 127.0.0.1 that nothing was bound to a moment ago (the system's choice for port 0).
    static std::uint16_t freePort();

private:
    std::intptr_t m_socket;
    std::uint16_t m_localPort;
};

} // namespace holvek::opentrack::test
