#pragma once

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

} // namespace holvek::test
