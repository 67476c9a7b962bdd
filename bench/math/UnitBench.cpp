#include "holvek/common/Unit.h"

#include <benchmark/benchmark.h>

// Placeholder: the unit conversion at every length interface (a switch on the unit).
static void BM_UnitToMeterScale(benchmark::State& state)
{
    auto unit = holvek::common::Unit::INCHES;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(unit);
        benchmark::DoNotOptimize(holvek::common::Unit::getUnitToMeterScale(unit));
    }
}
BENCHMARK(BM_UnitToMeterScale);
