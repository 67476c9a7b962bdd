#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An 8-bit RGBA picture stored top row first, as it is shown and as PNG files hold it.
namespace demo
{

struct Rgba
{
    std::uint8_t r, g, b, a;
};

class Image
{
public:
    Image() = default;
    Image(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_pixels.empty(); }

    // Column x from the left, row y from the top.
    Rgba& at(int x, int y) { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }
    const Rgba& at(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }
    std::uint8_t* data() { return reinterpret_cast<std::uint8_t*>(m_pixels.data()); }

    // Upside down: GL reads the bottom row first.
    void flipRows();

    // Writes an 8-bit RGB PNG (alpha dropped); false when the file cannot be written.
    bool writePng(const std::string& path) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<Rgba> m_pixels;
};

// The two eyes next to each other, left eye on the left (for parallel free viewing and for
// side-by-side stereo monitors), with a thin dark seam between them.
Image sideBySide(const Image& left, const Image& right);

// A red-cyan anaglyph for glasses with the red filter on the left eye: the red channel carries the
// left eye's brightness, green and blue the right eye's own green and blue (half-colour anaglyph,
// which keeps some colour without the rivalry of a full-colour one).
Image anaglyph(const Image& left, const Image& right);

} // namespace demo
