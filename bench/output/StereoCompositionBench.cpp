// The cost per frame of composing the two eye pictures into a 1920 x 1080 output, per stereo format:
// the stereo compositor beside a hand-written composition of the same format (HandWrittenComposition),
// both through Mesa's software renderer on an EGL context without a window. Before any timing, both
// compose every format once and their pixels are compared; a format whose pictures differ by more than
// one level anywhere is reported as an error instead of timed. Each timed frame ends with glFinish,
// so the time is the whole composition, not the call that queues it.
#include "HandWrittenComposition.h"
#include "OffscreenGl.h"

#include <holvek/stereooutput/StereoCompositor.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using holvek::stereooutput::StereoCompositor;
using holvek::stereooutput::StereoFormat;

namespace
{

constexpr int WIDTH = 1920;
constexpr int HEIGHT = 1080;
// Where the window's top-left pixel is on the desktop: one row and one column off the even grid.
constexpr int SCREEN_X = 1;
constexpr int SCREEN_Y = 1;

// Everything the benchmarks share: the context, the output framebuffer, the eye textures of each
// eye size, and the two compositions.
struct Bench
{
    holvek::test::OffscreenGl context;
    GLuint outputTextures[2] = {0, 0};
    GLuint output = 0;
    std::unique_ptr<StereoCompositor> compositor;
    std::map<std::pair<int, int>, std::pair<GLuint, GLuint>> eyes; // by eye size
    std::map<std::pair<int, int>, std::unique_ptr<HandWrittenComposition>> peers;

    GLuint texture(int width, int height, int seed)
    {
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
                p[0] = static_cast<unsigned char>((x * 7 + y * seed) & 0xFF);
                p[1] = static_cast<unsigned char>((x * seed + y * 5) & 0xFF);
                p[2] = static_cast<unsigned char>(seed * 40);
                p[3] = 255;
            }
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return name;
    }

    std::pair<GLuint, GLuint> eyesFor(StereoFormat::Type format, int& eyeWidth, int& eyeHeight)
    {
        StereoFormat::getEyeSize(format, WIDTH, HEIGHT, eyeWidth, eyeHeight);
        const auto size = std::make_pair(eyeWidth, eyeHeight);
        if (!eyes.count(size))
        {
            eyes[size] = std::make_pair(texture(eyeWidth, eyeHeight, 3), texture(eyeWidth, eyeHeight, 5));
            peers[size] = std::make_unique<HandWrittenComposition>(eyes[size].first, eyes[size].second);
        }
        return eyes[size];
    }

    void composeHolvek(StereoFormat::Type format)
    {
        int w = 0;
        int h = 0;
        const auto pair = eyesFor(format, w, h);
        compositor->setFormat(format);
        compositor->compose(pair.first, pair.second, StereoCompositor::Output{WIDTH, HEIGHT, SCREEN_X, SCREEN_Y});
    }

    void composeByHand(StereoFormat::Type format)
    {
        int w = 0;
        int h = 0;
        eyesFor(format, w, h);
        peers[std::make_pair(w, h)]->compose(format, WIDTH, HEIGHT, w, h, SCREEN_X, SCREEN_Y);
    }

    std::vector<unsigned char> read(int attachment)
    {
        std::vector<unsigned char> pixels(static_cast<std::size_t>(WIDTH) * HEIGHT * 4);
        glFinish();
        glReadBuffer(GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(attachment));
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The largest difference of any channel between the two compositions (both buffers for QUAD_BUFFER).
    int difference(StereoFormat::Type format)
    {
        const int buffers = format == StereoFormat::FORMAT_QUAD_BUFFER ? 2 : 1;
        int largest = 0;
        std::vector<unsigned char> ours[2];
        composeHolvek(format);
        for (int b = 0; b < buffers; ++b)
            ours[b] = read(b);
        composeByHand(format);
        for (int b = 0; b < buffers; ++b)
        {
            const std::vector<unsigned char> theirs = read(b);
            for (std::size_t i = 0; i < theirs.size(); ++i)
                largest = std::max(largest, std::abs(static_cast<int>(ours[b][i]) - static_cast<int>(theirs[i])));
        }
        return largest;
    }
};

Bench* g_bench = nullptr;

void compositionHolvek(benchmark::State& state, StereoFormat::Type format, std::string problem)
{
    if (!problem.empty())
    {
        state.SkipWithError(problem.c_str());
        return;
    }
    for (auto _ : state)
    {
        g_bench->composeHolvek(format);
        glFinish();
    }
}

void compositionByHand(benchmark::State& state, StereoFormat::Type format, std::string problem)
{
    if (!problem.empty())
    {
        state.SkipWithError(problem.c_str());
        return;
    }
    for (auto _ : state)
    {
        g_bench->composeByHand(format);
        glFinish();
    }
}

} // namespace

int main(int argc, char** argv)
{
    Bench bench;
    if (!bench.context.isReady())
    {
        std::fprintf(stderr, "no OpenGL 3.3 core context: %s\n", bench.context.problem().c_str());
        return 1;
    }
    g_bench = &bench;
    bench.compositor = std::make_unique<StereoCompositor>();
    if (!bench.compositor->isValid())
    {
        std::fprintf(stderr, "%s\n", bench.compositor->getError());
        return 1;
    }
    glGenTextures(2, bench.outputTextures);
    for (GLuint t : bench.outputTextures)
    {
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, WIDTH, HEIGHT, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glGenFramebuffers(1, &bench.output);
    glBindFramebuffer(GL_FRAMEBUFFER, bench.output);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, bench.outputTextures[0], 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, bench.outputTextures[1], 0);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    for (int i = 0; i < StereoFormat::FORMAT_COUNT; ++i)
    {
        const auto format = static_cast<StereoFormat::Type>(i);
        // One level: the rasteriser's fixed-point filtering of a squeeze, and float luma rounded to 8 bits.
        const int difference = bench.difference(format);
        std::string problem;
        if (difference > 1)
            problem = "the hand-written composition differs by " + std::to_string(difference) + " levels";
        const std::string name = StereoFormat::getName(format);
        benchmark::RegisterBenchmark(("Composition1080p/Holvek/" + name).c_str(), compositionHolvek, format, problem)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.2);
        benchmark::RegisterBenchmark(("Composition1080p/HandWritten/" + name).c_str(), compositionByHand, format,
                                     problem)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.2);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
