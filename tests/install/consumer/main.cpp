// A tiny application against the installed kit: only the umbrella headers and the imported targets.
#include <holvek/common.h>
#include <holvek/internal.h>
#include <holvek/stereo.h>

#include <cstdio>

int main()
{
    char upper[8] = {};
    int converted = holvek::internal::StringUtil::toUpper("holvek", upper);
    float inches = holvek::common::Unit::getMeterToUnitScale(holvek::common::Unit::INCHES);
    std::printf("%s %d %.5f\n", upper, converted, inches);
    return converted == 6 && inches > 39.0f ? 0 : 1;
}
