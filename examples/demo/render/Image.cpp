/*
 * Fills, flips and combines pictures held as rows of RGBA pixels, top row first; both combining
 * functions only read their inputs and return a new picture by value.
 */
#include "Image.h"

#include <algorithm>

namespace demo
{

Image::Image(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height, Rgba{0, 0, 0, 255})
{
}

void Image::flipRows()
{
    // With an odd height the middle row stays where it is; with height 0 the loop never runs.
    for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(&at(0, top), &at(0, top) + m_width, &at(0, bottom));
}

Image sideBySide(const Image& left, const Image& right)
{
    // A left picture 1920 pixels wide gets a seam of 9, one 300 wide the minimum of 2.
    const int seam = std::max(2, left.width() / 200);
    Image pair(left.width() + seam + right.width(), std::max(left.height(), right.height()));
    for (int y = 0; y < pair.height(); ++y)
    {
        // Rows below a shorter picture keep the opaque black that the constructor filled in.
        for (int x = 0; x < left.width() && y < left.height(); ++x)
            pair.at(x, y) = left.at(x, y);
        for (int x = 0; x < seam; ++x)
            pair.at(left.width() + x, y) = Rgba{16, 16, 16, 255};
        for (int x = 0; x < right.width() && y < right.height(); ++x)
            pair.at(left.width() + seam + x, y) = right.at(x, y);
    }
    return pair;
}

Image anaglyph(const Image& left, const Image& right)
{
    Image result(std::min(left.width(), right.width()), std::min(left.height(), right.height()));
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
        {
            const Rgba& l = left.at(x, y);
            const Rgba& r = right.at(x, y);
            // Rec. 601 luma of the left eye, rounded.
            const int luma = (299 * l.r + 587 * l.g + 114 * l.b + 500) / 1000;
            // The weights add up to 1000, so white gives (255000 + 500) / 1000 = 255 and the cast
            // cannot overflow.
            result.at(x, y) = Rgba{static_cast<std::uint8_t>(luma), r.g, r.b, 255};
        }
    return result;
}

} // namespace demo
