/*
 * Sends test datagrams over the loopback interface with POSIX sockets. The constructor opens and
 * binds one socket that send() reuses, so the receiver sees the same sender port for each datagram
 * of an object. freePort() needs no object and works with a short-lived socket of its own.
 */
#include "../UdpTestSender.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace holvek::opentrack::test
{
namespace
{

sockaddr_in loopback(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

UdpTestSender::UdpTestSender() : m_socket(::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP)), m_localPort(0)
{
    sockaddr_in local = loopback(0);
    socklen_t length = sizeof local;
    // Binding to port 0 lets the system choose, and local holds 0 until getsockname overwrites it.
    // If either call fails, m_localPort stays 0.
    if (::bind(static_cast<int>(m_socket), reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 &&
        ::getsockname(static_cast<int>(m_socket), reinterpret_cast<sockaddr*>(&local), &length) == 0)
        m_localPort = ntohs(local.sin_port);
}

UdpTestSender::~UdpTestSender()
{
    if (m_socket >= 0)
        ::close(static_cast<int>(m_socket));
}

bool UdpTestSender::send(std::uint16_t port, const void* data, std::size_t size)
{
    const sockaddr_in to = loopback(port);
    const ssize_t sent =
        ::sendto(static_cast<int>(m_socket), data, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // A failed sendto returns -1 and so gives false; an empty datagram that goes out returns 0 and
    // gives true.
    return sent == static_cast<ssize_t>(size);
}

std::uint16_t UdpTestSender::freePort()
{
    const int probe = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    std::uint16_t port = 0;
    if (::bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    // The probe is closed by now, so the caller can bind the port; 0 means that none was obtained.
    return port;
}

} // namespace holvek::opentrack::test
