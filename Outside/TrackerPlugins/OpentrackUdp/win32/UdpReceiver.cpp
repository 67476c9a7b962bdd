/*
 * Receives datagrams through a non-blocking Winsock socket. A successful WSAStartup is paired with
 * a WSACleanup through m_started, also when a later step of opening fails. The handle is stored
 * only once it is bound, so the failure paths close it themselves and leave the cleanup to
 * close(). Waiting uses select; reading sorts Winsock's outcomes into ReceiveResult values.
 */
#include "../UdpReceiver.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdio>

namespace holvek::opentrack
{
namespace
{

// FormatMessageA returns 0 when it has no text, which leaves only the number, as in "bind: error
// 10048". Otherwise the line break and full stop at the end are cut, so the text fits inside a log
// sentence.
std::string errorText(const char* what, int code)
{
    char buffer[512] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                  static_cast<DWORD>(code), 0, buffer, sizeof buffer, nullptr);
    std::string text(buffer, length);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    char number[32];
    std::snprintf(number, sizeof number, "error %d", code);
    return std::string(what) + ": " + (text.empty() ? std::string(number) : text + " (" + number + ")");
}

// INVALID_SOCKET has all bits set, so the -1 that marks a closed receiver is never a valid handle.
SOCKET socketOf(std::intptr_t value)
{
    return static_cast<SOCKET>(value);
}

} // namespace

UdpReceiver::UdpReceiver() : m_socket(-1), m_started(false) {}

UdpReceiver::~UdpReceiver()
{
    close();
}

bool UdpReceiver::open(std::uint32_t address, std::uint16_t port, std::string& error)
{
    close();
    WSADATA data;
    const int startup = WSAStartup(MAKEWORD(2, 2), &data);
    if (startup != 0)
    {
        error = errorText("WSAStartup", startup);
        return false;
    }
    m_started = true;
    const SOCKET handle = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (handle == INVALID_SOCKET)
    {
        // WSAGetLastError is read before the cleanup calls, which can replace its value.
        error = errorText("socket", WSAGetLastError());
        close();
        return false;
    }
    // No other program may bind the same port beside us and read the poses meant for the kit.
    BOOL exclusive = TRUE;
    // Has to be set before bind to take effect.
    setsockopt(handle, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive), sizeof exclusive);
    u_long nonBlocking = 1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(address);
    if (ioctlsocket(handle, FIONBIO, &nonBlocking) != 0)
    {
        error = errorText("ioctlsocket", WSAGetLastError());
        closesocket(handle);
        close();
        return false;
    }
    if (::bind(handle, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
    {
        error = errorText("bind", WSAGetLastError());
        closesocket(handle);
        close();
        return false;
    }
    m_socket = static_cast<std::intptr_t>(handle);
    return true;
}

void UdpReceiver::close()
{
    // The socket goes before WSACleanup; both marks are reset, so a second close does nothing.
    if (m_socket != -1)
        closesocket(socketOf(m_socket));
    m_socket = -1;
    if (m_started)
        WSACleanup();
    m_started = false;
}

bool UdpReceiver::isOpen() const
{
    return m_socket != -1;
}

bool UdpReceiver::waitForDatagram(int milliseconds)
{
    if (m_socket == -1)
        return false;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socketOf(m_socket), &readable);
    // Milliseconds are split into seconds and microseconds: 1500 gives 1 and 500000, 20 gives 0
    // and 20000.
    timeval timeout{milliseconds / 1000, (milliseconds % 1000) * 1000};
    return ::select(0, &readable, nullptr, nullptr, &timeout) > 0;
}

ReceiveResult UdpReceiver::receive(unsigned char* buffer, std::size_t capacity, std::size_t& size, UdpEndpoint& from,
                                   std::string& error)
{
    if (m_socket == -1)
        return RECEIVE_NONE;
    // A few reports of earlier ICMP errors may stand before the next datagram; more is not a queue.
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        sockaddr_in sender{};
        int senderLength = sizeof sender;
        const int received = ::recvfrom(socketOf(m_socket), reinterpret_cast<char*>(buffer), static_cast<int>(capacity),
                                        0, reinterpret_cast<sockaddr*>(&sender), &senderLength);
        // Filled before the result is checked, so a datagram that is too long also names its
        // sender.
        from = UdpEndpoint{ntohl(sender.sin_addr.s_addr), ntohs(sender.sin_port)};
        if (received != SOCKET_ERROR)
        {
            size = static_cast<std::size_t>(received);
            return RECEIVE_DATAGRAM;
        }
        const int code = WSAGetLastError();
        if (code == WSAEWOULDBLOCK)
            return RECEIVE_NONE;
        // Winsock does not tell how long the datagram was.
        if (code == WSAEMSGSIZE)
        {
            size = 0;
            return RECEIVE_TOO_LONG;
        }
        // An ICMP "port unreachable" for an earlier datagram of this socket; nothing was read.
        if (code == WSAECONNRESET || code == WSAEINTR)
            continue;
        error = errorText("recv", code);
        return RECEIVE_FAILED;
    }
    // Eight skipped reports in a row end here as nothing waiting; the caller's next wait finds
    // whatever is left.
    return RECEIVE_NONE;
}

} // namespace holvek::opentrack
