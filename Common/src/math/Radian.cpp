/*
 * Prints an angle as Radian(value), with the value in radians.
 */
#include "holvek/common/Radian.h"

#include <ostream>

namespace holvek::common
{

std::ostream& operator<<(std::ostream& stream, const Radian& r)
{
    stream << "Radian(" << r.valueRadians() << ")";
    return stream;
}

} // namespace holvek::common
