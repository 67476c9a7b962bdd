// holvek-compare-pictures <folder A> <folder B> <tolerance> <outliers per million> <file>...
// Compares each named PNG file of folder A with the one of the same name in folder B, pixel by
// pixel: the same size, and no colour channel apart by more than the tolerance (0..255) but for at
// most the given share of outlying pixels. Prints, per file, the largest difference and how many
// pixels exceed the tolerance; exits 0 when every file matches, 1 when one does not, 2 when a file
// cannot be read.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

bool readRgb(const std::string& path, png_image& image, std::vector<unsigned char>& pixels)
{
    image = png_image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    pixels.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6)
    {
        std::fprintf(stderr, "usage: holvek-compare-pictures <folder A> <folder B> <tolerance> <outliers per million> "
                             "<file>...\n");
        return 2;
    }
    const std::string a = argv[1];
    const std::string b = argv[2];
    const int tolerance = std::atoi(argv[3]);
    const long outliersPerMillion = std::atol(argv[4]);
    int status = 0;
    for (int i = 5; i < argc; ++i)
    {
        png_image first;
        png_image second;
        std::vector<unsigned char> p;
        std::vector<unsigned char> q;
        if (!readRgb(a + "/" + argv[i], first, p) || !readRgb(b + "/" + argv[i], second, q))
        {
            std::printf("%s: cannot be read in both folders\n", argv[i]);
            return 2;
        }
        if (first.width != second.width || first.height != second.height)
        {
            std::printf("%s: %u x %u against %u x %u\n", argv[i], first.width, first.height, second.width,
                        second.height);
            status = 1;
            continue;
        }
        int largest = 0;
        long over = 0;
        for (std::size_t px = 0; px < p.size(); px += 3)
        {
            int worst = 0;
            for (std::size_t c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(static_cast<int>(p[px + c]) - static_cast<int>(q[px + c])));
            largest = std::max(largest, worst);
            over += worst > tolerance ? 1 : 0;
        }
        const long allowed = static_cast<long>(p.size() / 3) * outliersPerMillion / 1000000;
        std::printf("%s: %u x %u, largest difference %d, %ld pixels above %d (at most %ld allowed)\n", argv[i],
                    first.width, first.height, largest, over, tolerance, allowed);
        if (over > allowed)
            status = 1;
    }
    return status;
}
