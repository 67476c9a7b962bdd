#pragma once

#include "ListenAddress.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A UDP socket bound to one IPv4 address and port, read one datagram at a time by one thread.
// One declaration, two backends: posix/UdpReceiver.cpp (BSD sockets) and win32/UdpReceiver.cpp
// (Winsock 2). Where they differ: a datagram longer than the buffer is reported as RECEIVE_TOO_LONG
// with its real length on Linux (MSG_TRUNC) and without it on Windows.

namespace holvek::opentrack
{

enum ReceiveResult
{
    RECEIVE_DATAGRAM = 0, // one datagram read; size holds its length (0 is a valid length)
    RECEIVE_NONE = 1,     // nothing waiting
    RECEIVE_TOO_LONG = 2, // one datagram longer than the buffer was read and dropped; size holds
                          // its real length, or 0 where the system does not tell it
    RECEIVE_FAILED = 3    // the socket reported an error; error holds its text
};

class UdpReceiver
{
public:
    UdpReceiver();
    ~UdpReceiver();
    UdpReceiver(const UdpReceiver&) = delete;
    UdpReceiver& operator=(const UdpReceiver&) = delete;

    // Opens and binds the socket (address in host order, a.b.c.d with a in the top byte). False
    // with the operating system's reason in error when it cannot, for example when another
    // program holds the port; on Windows the port is bound for exclusive use.
    bool open(std::uint32_t address, std::uint16_t port, std::string& error);
    void close();
    bool isOpen() const;

    // Waits up to milliseconds for a datagram (or an error) to be waiting; false when none came.
    bool waitForDatagram(int milliseconds);

    // Reads the next waiting datagram, and who sent it, without waiting for one.
    ReceiveResult receive(unsigned char* buffer, std::size_t capacity, std::size_t& size, UdpEndpoint& from,
                          std::string& error);

private:
    std::intptr_t m_socket; // the descriptor or SOCKET, -1 when closed
    bool m_started;         // Windows: WSAStartup succeeded and needs its WSACleanup
};

} // namespace holvek::opentrack
