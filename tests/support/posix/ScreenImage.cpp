/*
 * Copies a rectangle of an X display's root window into 0xRRGGBB pixels, and starts the X server
 * that a window test draws on. Each read opens and closes its own connection, on success and on
 * failure alike. TestScreen::start has to succeed first, since it supplies the display name the
 * read takes.
 */
#include "holvek/test/ScreenImage.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace holvek::test
{

namespace
{

// The 8-bit value of a colour channel from a pixel of a true-colour visual.
unsigned int channel(unsigned long pixel, unsigned long mask)
{
    // An empty mask has no lowest set bit, so the search loop below would not end.
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const unsigned long bits = mask >> shift;
    const unsigned long value = (pixel & mask) >> shift;
    // Scales the channel to 0..255 whatever its width: for mask 0xF800 the shift is 11 and bits is
    // 31, so a value of 16 gives 16 * 255 / 31 = 131 and 31 gives 255.
    return static_cast<unsigned int>(value * 255 / bits);
}

} // namespace

bool ScreenImage::readPixels(const std::string& name, int x, int y, int width, int height,
                             std::vector<unsigned int>& pixels, std::string& problem)
{
    Display* display = XOpenDisplay(name.c_str());
    if (!display)
    {
        problem = "cannot open the X display " + name;
        return false;
    }
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    // The root window's image holds what its mapped children show (no compositor on the test's
    // server).
    XImage* image = XGetImage(display, RootWindow(display, screen), x, y, static_cast<unsigned int>(width),
                              static_cast<unsigned int>(height), AllPlanes, ZPixmap);
    if (!image)
    {
        XCloseDisplay(display);
        problem = "XGetImage of the root window failed";
        return false;
    }
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
        {
            const unsigned long value = XGetPixel(image, column, row);
            pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)] =
                channel(value, visual->red_mask) << 16 | channel(value, visual->green_mask) << 8 |
                channel(value, visual->blue_mask);
        }
    XDestroyImage(image);
    XCloseDisplay(display);
    return true;
}

bool TestScreen::start(int width, int height, ScopedEnvironment& environment)
{
    m_server = std::make_unique<VirtualXServer>(width, height);
    if (!m_server->isRunning())
    {
        m_problem = m_server->problem();
        return false;
    }
    m_display = m_server->display();
    // Set only once the server accepts connections, so a failed start leaves DISPLAY as it was.
    environment.set("DISPLAY", m_display);
    return true;
}

} // namespace holvek::test
