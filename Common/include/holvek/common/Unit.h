#pragma once

#include "holvek/common/CommonExport.h"

namespace holvek::common
{

/// Length units at the kit's interfaces. Distances are stored in metres: a length given in unit u
/// is stored as value * getUnitToMeterScale(u) and read back as stored * getMeterToUnitScale(u).
///
/// Thread safety: any thread (pure functions).
class HV_COMMON_API Unit
{
public:
    /// A fixed underlying type, so that a value outside the enumeration (answered with 0) is still a
    /// valid value of the type.
    enum Type : int
    {
        METERS = 0,
        INCHES = 1,
        FEET = 2
    };

    /// 1, 0.0254 or 0.3048 metres per unit; 0 for a value outside the enumeration.
    static float getUnitToMeterScale(Type unit);

    /// 1, 39.37008 or 3.28084 units per metre; 0 for a value outside the enumeration.
    static float getMeterToUnitScale(Type unit);
};

} // namespace holvek::common
