/*
 * Prints an angle in degrees, so a right angle reads Degree(90).
 */
#include "holvek/common/Degree.h"

#include <ostream>

namespace holvek::common
{

std::ostream& operator<<(std::ostream& stream, const Degree& d)
{
    stream << "Degree(" << d.valueDegrees() << ")";
    return stream;
}

} // namespace holvek::common
