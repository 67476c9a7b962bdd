#pragma once

#include "holvek/common/Bounds.h"

namespace holvek::common::detail
{

// The rules on empty and infinite volumes that every bounding volume shares; only the finite cases are
// left to each shape.

// Gives target the kind of an empty or infinite source and returns false; true when the source is
// finite and its fields are to be copied.
inline bool takeKindOrCopy(Bounds& target, const Bounds& source)
{
    if (source.isEmpty())
        target.setEmpty(true);
    else if (source.isInfinite())
        target.setInfinite(true);
    else
        return true;
    return false;
}

// Sets equal when the kinds alone decide (either volume empty or infinite) and returns true; false
// when both are finite and the fields must be compared.
inline bool kindsDecideEquality(const Bounds& a, const Bounds& b, bool& equal)
{
    if (a.isEmpty() || b.isEmpty())
        equal = a.isEmpty() && b.isEmpty();
    else if (a.isInfinite() || b.isInfinite())
        equal = a.isInfinite() && b.isInfinite();
    else
        return false;
    return true;
}

// The rules of self.combine(other) that the kinds decide: nothing is added to an infinite volume or
// from an empty one, an infinite one makes self infinite, and an empty self takes other's values as
// its own assignment from that type would. True when both are finite and self is to grow around other.
template <typename Volume, typename Other> bool combineNeedsMerge(Volume& self, const Other& other)
{
    if (self.isInfinite() || other.isEmpty())
        return false;
    if (other.isInfinite())
    {
        self.setInfinite(true);
        return false;
    }
    if (self.isEmpty())
    {
        self.Volume::operator=(other);
        return false;
    }
    return true;
}

// Sets overlap when the kinds alone decide (an empty volume meets nothing, an infinite one everything
// else) and returns true; false when both are finite.
inline bool kindsDecideOverlap(const Bounds& a, const Bounds& b, bool& overlap)
{
    if (a.isEmpty() || b.isEmpty())
        overlap = false;
    else if (a.isInfinite() || b.isInfinite())
        overlap = true;
    else
        return false;
    return true;
}

} // namespace holvek::common::detail
