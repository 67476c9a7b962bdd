#pragma once

#include "UdpTestSender.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace holvek::opentrack::test
{

// Sends a datagram to 127.0.0.1 and the port every 5 ms, from a thread of its own, until stop() or
// its end: datagrams sent before the receiver listens are lost, so it keeps on until the program
// under test is done. next may change the datagram with the time since the first one.
class RepeatingUdpSender
{
public:
    using Datagram = std::vector<unsigned char>;
    using Next = std::function<Datagram(std::chrono::steady_clock::duration sinceStart)>;

    RepeatingUdpSender(std::uint16_t port, Next next)
        : m_thread([this, port, next = std::move(next)] { run(port, next); })
    {
    }
    RepeatingUdpSender(std::uint16_t port, Datagram datagram)
        : RepeatingUdpSender(port,
                             [datagram = std::move(datagram)](std::chrono::steady_clock::duration) { return datagram; })
    {
    }
    ~RepeatingUdpSender() { stop(); }
    RepeatingUdpSender(const RepeatingUdpSender&) = delete;
    RepeatingUdpSender& operator=(const RepeatingUdpSender&) = delete;

    void stop()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void run(std::uint16_t port, const Next& next)
    {
        UdpTestSender socket;
        const auto start = std::chrono::steady_clock::now();
        while (!m_done)
        {
            const Datagram datagram = next(std::chrono::steady_clock::now() - start);
            socket.send(port, datagram.data(), datagram.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::atomic<bool> m_done{false}; // before the thread, which reads it from its start
    std::thread m_thread;
};

} // namespace holvek::opentrack::test
