/*
 * Atomic operations on an int, done by the Interlocked functions after a cast to LONG. Increment
 * and decrement return the new value, both exchanges the value from before.
 */
#include "holvek/platform/Atomic.h"

#include "WindowsApi.h"

namespace holvek::platform
{

// The Interlocked functions work on LONG, which is the 32-bit int on every Windows target.
static_assert(sizeof(LONG) == sizeof(int), "LONG and int must have the same size");

namespace
{

volatile LONG* asLong(volatile int* value)
{
    return reinterpret_cast<volatile LONG*>(value);
}

} // namespace

int interlockedIncrement(volatile int* value)
{
    return InterlockedIncrement(asLong(value));
}

int interlockedDecrement(volatile int* value)
{
    return InterlockedDecrement(asLong(value));
}

int interlockedExchange(volatile int* value, int newValue)
{
    return InterlockedExchange(asLong(value), newValue);
}

// The exchange took place exactly when the result equals comparand.
int interlockedCompareExchange(volatile int* value, int exchange, int comparand)
{
    return InterlockedCompareExchange(asLong(value), exchange, comparand);
}

int interlockedRead(const volatile int* value)
{
    // The barriers on both sides keep neighbouring memory accesses from moving across the read.
    MemoryBarrier();
    const int result = *value;
    MemoryBarrier();
    return result;
}

} // namespace holvek::platform
