// Takes a display snapshot in a process of its own and prints whether the stereo hardware is
// present. The tests run it from folders with and without the system client beside it.
#include "holvek/common/DisplayInfo.h"

#include <cstdio>

int main()
{
    holvek::common::DisplayInfo displays;
    std::printf("hardware=%d\n", displays.isHolvekHardwarePresent() ? 1 : 0);
    return 0;
}
