#include "holvek/platform/Atomic.h"

namespace holvek::platform
{

int interlockedIncrement(volatile int* value)
{
    return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}

int interlockedDecrement(volatile int* value)
{
    return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}

int interlockedExchange(volatile int* value, int newValue)
{
    return __atomic_exchange_n(value, newValue, __ATOMIC_SEQ_CST);
}

int interlockedCompareExchange(volatile int* value, int exchange, int comparand)
{
    // On failure the builtin writes the value found into comparand.
    __atomic_compare_exchange_n(value, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    // The value found in both cases: equal to the comparand passed in means the exchange took
    // place.
    return comparand;
}

int interlockedRead(const volatile int* value)
{
    return __atomic_load_n(value, __ATOMIC_SEQ_CST);
}

} // namespace holvek::platform
