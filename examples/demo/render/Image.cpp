/*
 * Keeps a picture as one block of pixels, combines the pictures of two eyes into a pair or an
 * anaglyph, and writes the result as a PNG through libpng. For writing, writePng() owns the open
 * file and a table of row pointers, and writeRows() owns the libpng structures, which it frees on
 * success and on failure.
 */
#include "Image.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace demo
{

// The width is widened before the multiplication, so the product is not computed in int. Pixels
// start as opaque black.
Image::Image(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height, Rgba{0, 0, 0, 255})
{
}

void Image::flipRows()
{
    // Rows are swapped from the outside inwards. With 5 rows, 0 swaps with 4 and 1 with 3, and row
    // 2 stays where it is.
    for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(&at(0, top), &at(0, top) + m_width, &at(0, bottom));
}

namespace
{

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng reports errors by longjmp; everything that needs cleaning up lives outside that scope.
bool writeRows(std::FILE* file, int width, int height, const std::vector<png_bytep>& rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // A libpng error in any call below returns here with a nonzero setjmp result. A null info
    // skips setjmp and takes the same cleanup.
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    // The rows hold four bytes a pixel; the fourth (alpha) is dropped on the way out.
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool Image::writePng(const std::string& path) const
{
    if (empty())
        return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return false;
    // The pointers lead into m_pixels, without a copy, so the picture must not change until the
    // rows are written.
    std::vector<png_bytep> rows(static_cast<std::size_t>(m_height));
    for (int y = 0; y < m_height; ++y)
        rows[static_cast<std::size_t>(y)] =
            reinterpret_cast<png_bytep>(const_cast<Rgba*>(m_pixels.data() + static_cast<std::size_t>(y) * m_width));
    if (!writeRows(file.get(), m_width, m_height, rows))
        return false;
    // Closing flushes the last buffered bytes, so a full disk may show up only here. release()
    // keeps the deleter from closing the file a second time.
    return std::fclose(file.release()) == 0;
}

Image sideBySide(const Image& left, const Image& right)
{
    // A left width of 1920 gives a seam of 9 pixels; a width of 300 would give 1 and is raised to
    // 2.
    const int seam = std::max(2, left.width() / 200);
    // With unequal heights the area below the shorter picture keeps the constructor's black.
    Image pair(left.width() + seam + right.width(), std::max(left.height(), right.height()));
    for (int y = 0; y < pair.height(); ++y)
    {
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
    // The smaller of each size keeps both at() calls below in range.
    Image result(std::min(left.width(), right.width()), std::min(left.height(), right.height()));
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
        {
            const Rgba& l = left.at(x, y);
            const Rgba& r = right.at(x, y);
            // Rec. 601 luma of the left eye, rounded.
            const int luma = (299 * l.r + 587 * l.g + 114 * l.b + 500) / 1000;
            // The weights add up to 1000, so white gives (255000 + 500) / 1000 = 255 and the luma
            // fits a byte.
            result.at(x, y) = Rgba{static_cast<std::uint8_t>(luma), r.g, r.b, 255};
        }
    return result;
}

} // namespace demo
