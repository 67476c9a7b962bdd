#pragma once

#include "holvek/test/ScopedEnvironment.h"
#include "holvek/test/VirtualXServer.h"

#include <memory>
#include <string>
#include <vector>

namespace holvek::test
{

// The pixels a display server shows now, read by a client of the test's own, so that a test sees
// what a program drew without asking the program or the kit: XGetImage of the root window of an X
// display (POSIX), a copy of the screen's device context (Windows; under wine, the screen of the X
// server wine draws on).
class ScreenImage
{
public:
    // Reads a rectangle of the screen (desktop pixels); display names the X display (ignored on
    // Windows). False, with the reason in problem(), when it cannot be read.
    bool read(const std::string& display, int x, int y, int width, int height);

    // A desktop pixel of the rectangle read, 0xRRGGBB; NO_PIXEL outside it.
    static constexpr unsigned int NO_PIXEL = 0xFFFFFFFFu;
    unsigned int pixel(int x, int y) const;

    const std::string& problem() const { return m_problem; }

private:
    // The backend's read of the rectangle into pixels (rows top first), or false with the reason.
    static bool readPixels(const std::string& display, int x, int y, int width, int height,
                           std::vector<unsigned int>& pixels, std::string& problem);

    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<unsigned int> m_pixels;
    std::string m_problem;
};

// The screen a window test shows its window on and reads back: natively an X server of the test's
// own, named in the DISPLAY of the environment the kit or the program under test is given; under
// wine the one screen of wine's X server (scripts/test-windows), named by the test's own $DISPLAY.
class TestScreen
{
public:
    // False, with the reason in problem(), when natively no X server starts.
    bool start(int width, int height, ScopedEnvironment& environment);

    // The X display ScreenImage::read takes.
    const std::string& display() const { return m_display; }
    const std::string& problem() const { return m_problem; }

    // Natively the server goes away, and with it the connection of every window on it; under wine
    // nothing happens.
    void stopServer() { m_server.reset(); }

private:
    std::unique_ptr<VirtualXServer> m_server;
    std::string m_display;
    std::string m_problem;
};

} // namespace holvek::test
