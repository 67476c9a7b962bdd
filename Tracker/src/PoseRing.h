#pragma once

// The memory of a target's pose ring, one block, so that TrackerTarget keeps the one pointer it has
// always had: the count of steps back from the newest element that each land on a strictly older
// one, each element's time stamp again side by side (the walks back in time read only these), then
// the elements, where that pointer points. What comes before the elements is found from the pointer
// and the size with address arithmetic alone.

#include "holvek/tracker/TrackerTarget.h"

#include <cstddef>
#include <limits>
#include <new>

namespace holvek::tracker::poseRing
{

using PoseData = TrackerTarget::PoseData;

// The step count sits in a slot of a time stamp's size, which keeps the time stamps aligned.
constexpr std::size_t HEADER = sizeof(double);

inline double* times(PoseData* ring, unsigned int size)
{
    return reinterpret_cast<double*>(ring) - size;
}
inline const double* times(const PoseData* ring, unsigned int size)
{
    return reinterpret_cast<const double*>(ring) - size;
}
inline unsigned int& orderedSteps(PoseData* ring, unsigned int size)
{
    return *reinterpret_cast<unsigned int*>(times(ring, size) - 1);
}
inline unsigned int orderedSteps(const PoseData* ring, unsigned int size)
{
    return *reinterpret_cast<const unsigned int*>(times(ring, size) - 1);
}

// A ring of size never-filled elements (time -1); null out of memory.
inline PoseData* allocate(unsigned int size)
{
    // A size whose block the address space cannot hold is out of memory too (32-bit Windows).
    const std::size_t perElement = sizeof(double) + sizeof(PoseData);
    if (size > (std::numeric_limits<std::size_t>::max() - HEADER) / perElement)
        return nullptr;
    char* block = static_cast<char*>(::operator new(HEADER + size * perElement, std::nothrow));
    if (!block)
        return nullptr;
    new (block) unsigned int(0);
    double* stamps = reinterpret_cast<double*>(block + HEADER);
    PoseData* ring = reinterpret_cast<PoseData*>(stamps + size);
    for (unsigned int i = 0; i < size; ++i)
    {
        new (ring + i) PoseData();
        new (stamps + i) double(ring[i].time);
    }
    return ring;
}

// The elements, stamps and count are trivially destroyed: the block is given back. Null is ignored.
inline void release(PoseData* ring, unsigned int size)
{
    if (ring)
        ::operator delete(reinterpret_cast<char*>(times(ring, size)) - HEADER);
}

} // namespace holvek::tracker::poseRing
