#include "DisplayEnumeration.h"

// TEMPORARY: the built-in placement only, until HVInternal builds its settings sections.
namespace holvek::common::display
{

void applyDisplaySettings(DisplayInfo::Display* table, int count)
{
    for (int i = 0; i < count; ++i)
    {
        table[i].isHolvekDisplay = false;
        table[i].offset[0] = 0.0f;
        table[i].offset[1] = -0.345f;
        table[i].offset[2] = -0.222f;
        table[i].angle[0] = -60.0f;
        table[i].angle[1] = 0.0f;
        table[i].physicalWidth = 0.525f;
        table[i].physicalHeight = 0.297f;
    }
}

} // namespace holvek::common::display
