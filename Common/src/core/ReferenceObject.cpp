#include "holvek/common/ReferenceObject.h"

#include "holvek/platform/Atomic.h"

namespace holvek::common
{

template class Lockable<ReferenceObject>;

ReferenceObject::ReferenceObject() : m_referenceCount(1) {}

ReferenceObject::~ReferenceObject() = default;

void ReferenceObject::addReference()
{
    platform::interlockedIncrement(&m_referenceCount);
}

void ReferenceObject::removeReference()
{
    // Only the thread whose decrement reached 0 deletes, so two last releases cannot both delete.
    if (platform::interlockedDecrement(&m_referenceCount) == 0)
        delete this;
}

// A compare-exchange of 0 with 0 changes nothing and returns the current count.
int ReferenceObject::getReferenceCount() const
{
    return platform::interlockedCompareExchange(&m_referenceCount, 0, 0);
}

} // namespace holvek::common
