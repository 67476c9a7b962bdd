#include "holvek/test/ScreenImage.h"

namespace holvek::test
{

bool ScreenImage::read(const std::string& display, int x, int y, int width, int height)
{
    m_pixels.clear();
    m_width = m_height = 0;
    if (!readPixels(display, x, y, width, height, m_pixels, m_problem))
        return false;
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    return true;
}

unsigned int ScreenImage::pixel(int x, int y) const
{
    if (x < m_x || y < m_y || x >= m_x + m_width || y >= m_y + m_height)
        return NO_PIXEL;
    return m_pixels[static_cast<std::size_t>(y - m_y) * static_cast<std::size_t>(m_width) +
                    static_cast<std::size_t>(x - m_x)];
}

} // namespace holvek::test
