/*
 * Sends test datagrams over the loopback interface through Winsock, which must be started before a
 * socket can be opened. The constructor and freePort() therefore both call startWinsock() first,
 * while send() relies on the constructor having done so.
 */
#include "../UdpTestSender.h"

#include <winsock2.h>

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

// Winsock is started for as long as the test program runs.
struct Winsock
{
    Winsock()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~Winsock() { WSACleanup(); }
};

void startWinsock()
{
    // The function-local static runs WSAStartup on the first call only, and its destructor runs
    // WSACleanup at normal program exit.
    static Winsock winsock;
}

} // namespace

UdpTestSender::UdpTestSender() : m_socket(-1), m_localPort(0)
{
    startWinsock();
    // Opened here and not in the initialiser list, because startWinsock() has to run first.
    // INVALID_SOCKET becomes -1 in the signed m_socket, which is the value the destructor tests
    // for.
    m_socket = static_cast<std::intptr_t>(::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
    sockaddr_in local = loopback(0);
    int length = sizeof local;
    if (::bind(static_cast<SOCKET>(m_socket), reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 &&
        ::getsockname(static_cast<SOCKET>(m_socket), reinterpret_cast<sockaddr*>(&local), &length) == 0)
        m_localPort = ntohs(local.sin_port);
}

UdpTestSender::~UdpTestSender()
{
    if (m_socket != -1)
        closesocket(static_cast<SOCKET>(m_socket));
}

bool UdpTestSender::send(std::uint16_t port, const void* data, std::size_t size)
{
    const sockaddr_in to = loopback(port);
    const int sent = ::sendto(static_cast<SOCKET>(m_socket), static_cast<const char*>(data), static_cast<int>(size), 0,
                              reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // SOCKET_ERROR is -1, so a failed call gives false.
    return sent == static_cast<int>(size);
}

std::uint16_t UdpTestSender::freePort()
{
    startWinsock();
    const SOCKET probe = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in address = loopback(0);
    int length = sizeof address;
    std::uint16_t port = 0;
    if (::bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    // Gives the port back before returning its number, so that the caller can bind it.
    closesocket(probe);
    return port;
}

} // namespace holvek::opentrack::test
