#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

namespace holvek::bench
{

// Runs body(i) once per benchmark iteration with i cycling through 0 .. count - 1, so each iteration
// works on the next input of a working set.
template <typename Body> void cycle(benchmark::State& state, std::size_t count, Body body)
{
    std::size_t i = 0;
    for (auto _ : state)
    {
        body(i);
        i = (i + 1) % count;
    }
}

} // namespace holvek::bench
