#pragma once

// The memory of a target's pose ring: the elements, then each element's time stamp again side by
// side (the walks back in time read only these), then the count of steps back from the newest
// element that each land on a strictly older one. One block, so that TrackerTarget keeps the one
// pointer it has always had.

#include "holvek/tracker/TrackerTarget.h"

#include <cstddef>
#include <limits>
#include <new>

namespace holvek::tracker::poseRing
{

using PoseData = TrackerTarget::PoseData;

inline double* times(PoseData* ring, unsigned int size)
{
    return reinterpret_cast<double*>(ring + size);
}
inline const double* times(const PoseData* ring, unsigned int size)
{
    return reinterpret_cast<const double*>(ring + size);
}
inline unsigned int& orderedSteps(PoseData* ring, unsigned int size)
{
    return *reinterpret_cast<unsigned int*>(times(ring, size) + size);
}
inline unsigned int orderedSteps(const PoseData* ring, unsigned int size)
{
    return *reinterpret_cast<const unsigned int*>(times(ring, size) + size);
}

// A ring of size never-filled elements (time -1); null out of memory.
inline PoseData* allocate(unsigned int size)
{
    // A size whose block the address space cannot hold is out of memory too (32-bit Windows).
    const std::size_t perElement = sizeof(PoseData) + sizeof(double);
    if (size > (std::numeric_limits<std::size_t>::max() - sizeof(unsigned int)) / perElement)
        return nullptr;
    void* block = ::operator new(size * perElement + sizeof(unsigned int), std::nothrow);
    if (!block)
        return nullptr;
    PoseData* ring = static_cast<PoseData*>(block);
    for (unsigned int i = 0; i < size; ++i)
        new (ring + i) PoseData();
    double* stamps = times(ring, size);
    for (unsigned int i = 0; i < size; ++i)
        new (stamps + i) double(ring[i].time);
    new (times(ring, size) + size) unsigned int(0);
    return ring;
}

// The elements and their stamps are trivially destroyed: the block is given back.
inline void release(PoseData* ring)
{
    ::operator delete(ring);
}

} // namespace holvek::tracker::poseRing
