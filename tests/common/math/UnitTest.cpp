/*
 * Compares both unit scale lookups with a table, one parameterised run per row. Equality is exact,
 * so a factor computed as a reciprocal fails if it rounds to another float.
 */
#include "holvek/common/Unit.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

namespace holvek::common
{
namespace
{

struct UnitCase
{
    const char* name;
    Unit::Type unit;
    float toMeter;
    float fromMeter;
};

// The last row casts 7, a value none of the named rows covers, and expects 0 both ways, not a
// neutral 1.
const UnitCase UNIT_CASES[] = {
    {"meters", Unit::METERS, 1.0f, 1.0f},
    {"inches", Unit::INCHES, 0.0254f, 39.37008f},
    {"feet", Unit::FEET, 0.3048f, 3.28084f},
    {"outside_the_enumeration", static_cast<Unit::Type>(7), 0.0f, 0.0f},
};

struct UnitScale : testing::TestWithParam<UnitCase>
{
};

TEST_P(UnitScale, FactorsAreTheFloatConstants)
{
    const UnitCase& c = GetParam();
    EXPECT_EQ(Unit::getUnitToMeterScale(c.unit), c.toMeter);
    EXPECT_EQ(Unit::getMeterToUnitScale(c.unit), c.fromMeter);
}

INSTANTIATE_TEST_SUITE_P(Units, UnitScale, testing::ValuesIn(UNIT_CASES), holvek::test::CaseName());

} // namespace
} // namespace holvek::common
