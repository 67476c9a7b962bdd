/*
 * Copies a rectangle of the screen through GDI into a 32-bit bitmap and hands it out as 0xRRGGBB
 * pixels. The test screen starts nothing here: it only takes over the display name from the
 * environment, and m_server stays null. The GDI objects are released on success and on failure
 * alike.
 */
#include "holvek/test/ScreenImage.h"

#include <windows.h>

#include <cstdlib>

namespace holvek::test
{

bool ScreenImage::readPixels(const std::string&, int x, int y, int width, int height, std::vector<unsigned int>& pixels,
                             std::string& problem)
{
    HDC screen = GetDC(nullptr);
    if (!screen)
    {
        problem = "GetDC of the screen failed";
        return false;
    }
    HDC copy = CreateCompatibleDC(screen);
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height; // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = copy ? CreateDIBSection(copy, &format, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    bool read = false;
    if (bitmap)
    {
        HGDIOBJ previous = SelectObject(copy, bitmap);
        read = BitBlt(copy, 0, 0, width, height, screen, x, y, SRCCOPY | CAPTUREBLT) != FALSE;
        // GDI may batch its calls; the flush completes the copy before the bitmap's memory is read
        // directly.
        GdiFlush();
        if (read)
        {
            // Each pixel of a 32-bit DIB is a DWORD 0x00RRGGBB.
            const unsigned int* dib = static_cast<const unsigned int*>(bits);
            // Rows of 32-bit pixels need no padding, so the image is one unbroken run. It is
            // copied out here because DeleteObject frees the memory.
            pixels.assign(dib, dib + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
            for (unsigned int& pixel : pixels)
                pixel &= 0xFFFFFFu;
        }
        // A bitmap must not be deleted while it is selected into a device context.
        SelectObject(copy, previous);
        DeleteObject(bitmap);
    }
    if (copy)
        DeleteDC(copy);
    ReleaseDC(nullptr, screen);
    if (!read)
    {
        problem = "BitBlt from the screen failed";
        return false;
    }
    return true;
}

bool TestScreen::start(int, int, ScopedEnvironment&)
{
    const char* display = std::getenv("DISPLAY");
    m_display = display ? display : "";
    return true;
}

} // namespace holvek::test
