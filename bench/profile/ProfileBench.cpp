#include "holvek/common/Log.h"
#include "holvek/common/ProfileSample.h"
#include "holvek/common/Timer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

using holvek::common::Log;
using holvek::common::ProfileSample;
using holvek::common::Timer;

// One profiled scope: a lock, the per-thread look-up, a counter read and an unlock on entry and
// on exit. The peer is what a hand-rolled measurement of the same scope costs: two clock reads.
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
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        benchmark::ClobberMemory();
        total += std::chrono::steady_clock::now() - start;
    }
    benchmark::DoNotOptimize(total);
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

// One log entry, formatted, written and flushed to a file in a temporary folder; the peer writes
// the same line with fprintf and fflush.
namespace
{

std::string benchFile(const char* name)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "holvek-bench-log";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

} // namespace

static void BM_LogEntry_Holvek(benchmark::State& state)
{
    Log::close();
    std::string path = benchFile("holvek.log");
    Log* log = Log::create(path.c_str(), Log::ENTRY_INFO, false);
    int frame = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(log->log(Log::ENTRY_INFO, "Frame %d: head at %.3f %.3f %.3f", ++frame, 0.1, 0.2, 0.3));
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
    {
        benchmark::DoNotOptimize(
            std::fprintf(file, "[INFO] Frame %d: head at %.3f %.3f %.3f\n", ++frame, 0.1, 0.2, 0.3));
        std::fflush(file);
    }
    std::fclose(file);
    std::filesystem::remove(path);
}
BENCHMARK(BM_LogEntry_Fprintf);
