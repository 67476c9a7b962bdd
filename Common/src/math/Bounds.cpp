/*
 * Supplies neutral defaults for a bounding volume of no particular shape, and prints any volume
 * through a base reference. Printing looks for a box or a sphere first and falls back to the kind
 * alone.
 */
#include "holvek/common/Bounds.h"

#include "holvek/common/BoundingBox.h"
#include "holvek/common/BoundingSphere.h"

#include <ostream>

namespace holvek::common
{

// The base forms know no shape, so they keep everything as it is and report no overlap.
Bounds::~Bounds() = default;

// Not even the empty or infinite kind is taken over from the source.
Bounds& Bounds::operator=(const Bounds&) { return *this; }

bool Bounds::operator==(const Bounds&) const { return false; }

bool Bounds::operator!=(const Bounds&) const { return true; }

void Bounds::combine(const Bounds&) {}

void Bounds::transform(const Transform&) {}

bool Bounds::intersect(const Bounds&) const { return false; }

bool Bounds::intersect(const Ray&) const { return false; }

std::ostream& operator<<(std::ostream& stream, const Bounds& bounds)
{
    // The stream operator is not virtual, so the real type has to be found at run time.
    if (const auto* box = dynamic_cast<const BoundingBox*>(&bounds))
        return stream << *box;
    if (const auto* sphere = dynamic_cast<const BoundingSphere*>(&bounds))
        return stream << *sphere;
    if (bounds.isEmpty())
        stream << "Bounds(empty)";
    else if (bounds.isInfinite())
        stream << "Bounds(infinite)";
    else
        stream << "Bounds(finite)";
    return stream;
}

} // namespace holvek::common
