#include "holvek/test/ScreenImage.h"

namespace holvek::test
{

unsigned int ScreenImage::pixel(int x, int y) const
{
    if (x < m_x || y < m_y || x >= m_x + m_width || y >= m_y + m_height)
        return NO_PIXEL;
    return m_pixels[static_cast<std::size_t>(y - m_y) * static_cast<std::size_t>(m_width) +
                    static_cast<std::size_t>(x - m_x)];
}

} // namespace holvek::test
