/*
 * Defines shared constant vectors, chiefly colours, and a text form for streams. A macro turns
 * each entry into a static accessor whose value is built inside the function, so a constant can be
 * used during another file's static initialisation without depending on link order.
 */
#include "holvek/common/Vector4.h"

#include <ostream>

namespace holvek::common
{

// Each constant is one instance, built on the first call.
#define HV_VECTOR4_CONSTANT(name, x, y, z, w)                                                                          \
    const Vector4& Vector4::name()                                                                                     \
    {                                                                                                                  \
        static const Vector4 value(x, y, z, w);                                                                        \
        return value;                                                                                                  \
    }

// ZERO has w 0 while BLACK has w 1, so the two differ; UNIT_SCALE and WHITE are equal in value but
// separate instances.
HV_VECTOR4_CONSTANT(ZERO, 0.0f, 0.0f, 0.0f, 0.0f)
HV_VECTOR4_CONSTANT(UNIT_SCALE, 1.0f, 1.0f, 1.0f, 1.0f)
HV_VECTOR4_CONSTANT(BLACK, 0.0f, 0.0f, 0.0f, 1.0f)
HV_VECTOR4_CONSTANT(BLUE, 0.0f, 0.0f, 1.0f, 1.0f)
HV_VECTOR4_CONSTANT(BROWN, 0.5f, 0.3f, 0.1f, 1.0f)
HV_VECTOR4_CONSTANT(CYAN, 0.0f, 1.0f, 1.0f, 1.0f)
HV_VECTOR4_CONSTANT(GREEN, 0.0f, 1.0f, 0.0f, 1.0f)
HV_VECTOR4_CONSTANT(GRAY, 0.5f, 0.5f, 0.5f, 1.0f)
HV_VECTOR4_CONSTANT(MAGENTA, 1.0f, 0.0f, 1.0f, 1.0f)
HV_VECTOR4_CONSTANT(ORANGE, 1.0f, 0.5f, 0.0f, 1.0f)
HV_VECTOR4_CONSTANT(RED, 1.0f, 0.0f, 0.0f, 1.0f)
HV_VECTOR4_CONSTANT(PINK, 1.0f, 0.1f, 0.7f, 1.0f)
HV_VECTOR4_CONSTANT(WHITE, 1.0f, 1.0f, 1.0f, 1.0f)
HV_VECTOR4_CONSTANT(YELLOW, 1.0f, 1.0f, 0.0f, 1.0f)

#undef HV_VECTOR4_CONSTANT

std::ostream& operator<<(std::ostream& stream, const Vector4& v)
{
    // The stream's own precision and flags apply; by default ORANGE prints as Vector4(1, 0.5, 0,
    // 1).
    stream << "Vector4(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
    return stream;
}

} // namespace holvek::common
