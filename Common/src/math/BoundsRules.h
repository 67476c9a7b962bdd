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

enum class CombineStep
{
    DONE,       // nothing to add, or this became infinite
    TAKE_OTHER, // this was empty: it takes the other's values
    MERGE       // both finite
};

// Nothing is added to an infinite volume or from an empty one; an infinite one makes this infinite.
inline CombineStep combineStep(Bounds& self, const Bounds& other)
{
    if (self.isInfinite() || other.isEmpty())
        return CombineStep::DONE;
    if (other.isInfinite())
    {
        self.setInfinite(true);
        return CombineStep::DONE;
    }
    return self.isEmpty() ? CombineStep::TAKE_OTHER : CombineStep::MERGE;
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
