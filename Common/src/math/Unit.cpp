/*
 * Supplies the factors that convert lengths to and from metres; a value outside the enumeration
 * gives 0, which turns a length multiplied by it into 0.
 */
#include "holvek/common/Unit.h"

namespace holvek::common
{

namespace
{

constexpr float METERS_PER_INCH = 0.0254f;
constexpr float METERS_PER_FOOT = 0.3048f;
// A rounded reciprocal, so a round trip is exact only to about float precision.
constexpr float INCHES_PER_METER = 39.37008f;
constexpr float FEET_PER_METER = 3.28084f;

} // namespace

float Unit::getUnitToMeterScale(Type unit)
{
    switch (unit)
    {
    case METERS:
        return 1.0f;
    case INCHES:
        return METERS_PER_INCH;
    case FEET:
        return METERS_PER_FOOT;
    }
    return 0.0f;
}

float Unit::getMeterToUnitScale(Type unit)
{
    switch (unit)
    {
    case METERS:
        return 1.0f;
    case INCHES:
        return INCHES_PER_METER;
    case FEET:
        return FEET_PER_METER;
    }
    return 0.0f;
}

} // namespace holvek::common
