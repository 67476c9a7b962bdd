/*
 * Receives datagrams through a non-blocking BSD socket. Opening stores the descriptor only after
 * bind succeeds, so isOpen means bound; waiting uses poll, and reading then fetches one datagram
 * without blocking. Waiting or reading on a closed receiver returns at once with nothing.
 */
#include "../UdpReceiver.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace holvek::opentrack
{
namespace
{

std::string errorText(const char* what)
{
    char buffer[256] = {};
    // The GNU strerror_r returns the text, which may or may not live in the buffer.
    return std::string(what) + ": " + strerror_r(errno, buffer, sizeof buffer);
}

} // namespace

UdpReceiver::UdpReceiver() : m_socket(-1), m_started(false) {}

UdpReceiver::~UdpReceiver()
{
    close();
}

bool UdpReceiver::open(std::uint32_t address, std::uint16_t port, std::string& error)
{
    // Opening again replaces the socket; the old descriptor would leak otherwise.
    close();
    const int descriptor = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
    if (descriptor < 0)
    {
        error = errorText("socket");
        return false;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(address);
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
    {
        // The text is made before ::close, which may change errno.
        error = errorText("bind");
        ::close(descriptor);
        return false;
    }
    m_socket = descriptor;
    return true;
}

void UdpReceiver::close()
{
    if (m_socket >= 0)
        ::close(static_cast<int>(m_socket));
    m_socket = -1;
}

bool UdpReceiver::isOpen() const
{
    return m_socket >= 0;
}

bool UdpReceiver::waitForDatagram(int milliseconds)
{
    if (m_socket < 0)
        return false;
    pollfd waiting{static_cast<int>(m_socket), POLLIN, 0};
    // poll also reports a socket error as an event, so the following receive can fetch it; a
    // time-out (0) and an interrupted poll (-1) both give false.
    return ::poll(&waiting, 1, milliseconds) > 0;
}

ReceiveResult UdpReceiver::receive(unsigned char* buffer, std::size_t capacity, std::size_t& size, UdpEndpoint& from,
                                   std::string& error)
{
    if (m_socket < 0)
        return RECEIVE_NONE;
    for (;;)
    {
        sockaddr_in sender{};
        socklen_t senderLength = sizeof sender;
        // MSG_TRUNC: the result is the datagram's real length, also when it did not fit.
        const ssize_t received = ::recvfrom(static_cast<int>(m_socket), buffer, capacity, MSG_DONTWAIT | MSG_TRUNC,
                                            reinterpret_cast<sockaddr*>(&sender), &senderLength);
        if (received >= 0)
        {
            from = UdpEndpoint{ntohl(sender.sin_addr.s_addr), ntohs(sender.sin_port)};
            size = static_cast<std::size_t>(received);
            // With a 64-byte buffer, a 100-byte datagram gives size 100 and RECEIVE_TOO_LONG,
            // while exactly 64 bytes still fit.
            return size > capacity ? RECEIVE_TOO_LONG : RECEIVE_DATAGRAM;
        }
        // A signal interrupted the call before anything was read.
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return RECEIVE_NONE;
        error = errorText("recv");
        return RECEIVE_FAILED;
    }
}

} // namespace holvek::opentrack
