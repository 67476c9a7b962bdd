// The demo grows with the kit; for now it shows the unit table.
#include <holvek/common.h>

#include <cstdio>

int main()
{
    using holvek::common::Unit;
    std::printf("1 m = %.5f in = %.5f ft\n", Unit::getMeterToUnitScale(Unit::INCHES),
                Unit::getMeterToUnitScale(Unit::FEET));
    return 0;
}
