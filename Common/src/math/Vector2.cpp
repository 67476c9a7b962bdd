/*
 * Turns a 2D vector by a random amount and prints vectors.
 */
#include "holvek/common/Vector2.h"

#include <ostream>

namespace holvek::common
{

Vector2 Vector2::randomDeviant(float angle) const
{
    // The angle counts in full circles, not radians: 0.25 scales the random number to a quarter
    // turn.
    const float turn = angle * Math::UnitRandom() * Math::TWO_PI();
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    return Vector2(c * x - s * y, c * y + s * x);
}

std::ostream& operator<<(std::ostream& stream, const Vector2& v)
{
    stream << "Vector2(" << v.x << ", " << v.y << ")";
    return stream;
}

} // namespace holvek::common
