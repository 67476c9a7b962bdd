#pragma once

#include <string>
#include <vector>

namespace holvek::test
{

// An X server of our own (Xvfb) on a display number it picks itself, with one screen of the given
// size and its one RandR output. Stopped when the object goes away. Not available on Windows.
class VirtualXServer
{
public:
    VirtualXServer(int width, int height);
    ~VirtualXServer();
    VirtualXServer(const VirtualXServer&) = delete;
    VirtualXServer& operator=(const VirtualXServer&) = delete;

    bool isRunning() const { return !m_display.empty(); }

    // The display name for $DISPLAY, e.g. ":3".
    const std::string& display() const { return m_display; }

    // Why the server is not running.
    const std::string& problem() const { return m_problem; }

    // Gives the server's first RandR output an "EDID" property holding the block (8-bit integers,
    // as drivers publish it). False, with the reason in problem(), when that fails.
    bool setOutputEdid(const std::vector<unsigned char>& edid);

    // A monitor of the desktop as RandR 1.5 defines it (xrandr --setmonitor): a rectangle of the
    // screen, taking over the first output when withOutput is set.
    struct Monitor
    {
        std::string name;
        int x, y, width, height;
        bool withOutput;
    };
    // Defines the monitors, which the server keeps while the connection that defined them is open:
    // until this object goes away. False, with the reason in problem(), when that fails.
    bool defineMonitors(const std::vector<Monitor>& monitors);

private:
    long m_process = 0;
    void* m_monitorConnection = nullptr;
    std::string m_display;
    std::string m_problem;
};

} // namespace holvek::test
