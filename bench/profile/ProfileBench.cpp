#include "holvek/common/Log.h"
#include "holvek/common/ProfileSample.h"
#include "holvek/common/Timer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using holvek::common::Log;
using holvek::common::ProfileSample;
using holvek::common::Timer;

// One profiled scope: the calling thread's current node, the child of that name (compared by
// pointer), a call counted and a clock read on entry; a clock read and the ticks added to the node on
// exit. Each thread has a tree of its own, so four threads take no lock. The peer is what a
// hand-rolled measurement of the same scope costs: a call counted and two clock reads. The kit's
// tree (its per-thread root, the node found by name and the recursion count) is work the report
// needs that the peer goes without.
static void BM_ProfileSampleScope_Holvek(benchmark::State& state)
{
    for (auto _ : state)
    {
        ProfileSample sample("BM_ProfileSampleScope");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ProfileSampleScope_Holvek);
BENCHMARK(BM_ProfileSampleScope_Holvek)->Threads(4);

static void BM_ProfileSampleScope_SteadyClockPair(benchmark::State& state)
{
    std::chrono::steady_clock::duration total{};
    long calls = 0;
    for (auto _ : state)
    {
        ++calls;
        auto start = std::chrono::steady_clock::now();
        benchmark::ClobberMemory();
        total += std::chrono::steady_clock::now() - start;
    }
    benchmark::DoNotOptimize(total);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_ProfileSampleScope_SteadyClockPair);
BENCHMARK(BM_ProfileSampleScope_SteadyClockPair)->Threads(4);

// A read of a running timer (one counter read) against one steady_clock read.
static void BM_TimerRead_Holvek(benchmark::State& state)
{
    Timer timer;
    timer.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(timer.getElapsedSeconds());
}
BENCHMARK(BM_TimerRead_Holvek);

static void BM_TimerRead_SteadyClock(benchmark::State& state)
{
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}
BENCHMARK(BM_TimerRead_SteadyClock);

// One log entry: "[INFO] " and the message, formatted, written whole and flushed to a file in a
// temporary folder. The peer writes the same line with fprintf and fflush, as a hand-written program
// would, and checks the flush as the kit checks its write (an entry reports whether it reached the
// file). Every entry ends in a newline, which the kit adds only when the message lacks one, so it
// formats the line before it writes it; the peer's format carries the newline. The kit takes a lock
// around its write, for entries from several threads: the peer's fprintf and fflush take the stream's
// own lock. Both files are checked to hold the same lines before anything is timed.
namespace
{

std::string benchFile(const char* name)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "holvek-bench-log";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

std::string contentOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

int logEntry(Log* log, int frame)
{
    return log->log(Log::ENTRY_INFO, "Frame %d: head at %.3f %.3f %.3f", frame, 0.1, 0.2, 0.3);
}

bool fprintfEntry(std::FILE* file, int frame)
{
    const int written = std::fprintf(file, "[INFO] Frame %d: head at %.3f %.3f %.3f\n", frame, 0.1, 0.2, 0.3);
    return std::fflush(file) == 0 && written > 0;
}

// The kit's entries (past the first, which names the kit's version) against the peer's lines, for
// the same frames; empty when they agree.
std::string peerDifference()
{
    const int FRAMES = 100;
    const std::string kitPath = benchFile("holvek-check.log");
    const std::string peerPath = benchFile("fprintf-check.log");
    Log::close();
    Log* log = Log::create(kitPath.c_str(), Log::ENTRY_INFO, false);
    std::FILE* file = std::fopen(peerPath.c_str(), "w");
    std::string failure;
    for (int frame = 1; frame <= FRAMES && failure.empty(); ++frame)
    {
        if (!log || logEntry(log, frame) == 0 || !file || !fprintfEntry(file, frame))
            failure = "an entry was not written";
    }
    Log::close();
    if (file)
        std::fclose(file);
    if (failure.empty())
    {
        std::string kit = contentOf(kitPath);
        kit.erase(0, kit.find('\n') + 1);
        if (kit != contentOf(peerPath))
            failure = "the peer's lines differ from the kit's entries";
    }
    std::filesystem::remove(kitPath);
    std::filesystem::remove(peerPath);
    return failure;
}

} // namespace

static void BM_LogEntry_Holvek(benchmark::State& state)
{
    const std::string failure = peerDifference();
    if (!failure.empty())
    {
        state.SkipWithError(failure.c_str());
        return;
    }
    Log::close();
    std::string path = benchFile("holvek.log");
    Log* log = Log::create(path.c_str(), Log::ENTRY_INFO, false);
    int frame = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(logEntry(log, ++frame));
    Log::close();
    std::filesystem::remove(path);
}
BENCHMARK(BM_LogEntry_Holvek);

static void BM_LogEntry_Fprintf(benchmark::State& state)
{
    std::string path = benchFile("fprintf.log");
    std::FILE* file = std::fopen(path.c_str(), "w");
    int frame = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(fprintfEntry(file, ++frame));
    std::fclose(file);
    std::filesystem::remove(path);
}
BENCHMARK(BM_LogEntry_Fprintf);
