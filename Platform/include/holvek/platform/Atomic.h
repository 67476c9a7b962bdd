#pragma once

// Sequentially consistent interlocked operations on 32-bit counts.
// Windows: the Interlocked functions. POSIX: the compiler's __atomic builtins (seq_cst).

namespace holvek::platform
{

// Returns the value after the increment.
int interlockedIncrement(volatile int* value);

// Returns the value after the decrement.
int interlockedDecrement(volatile int* value);

// Stores newValue and returns the previous value.
int interlockedExchange(volatile int* value, int newValue);

// Stores exchange when the current value equals comparand; returns the value found.
int interlockedCompareExchange(volatile int* value, int exchange, int comparand);

// The current value, read as one sequentially consistent operation (as a compare-exchange that
// changes nothing would read it, without writing the value's cache line).
// Windows: a volatile read between two full barriers (MemoryBarrier). POSIX: __atomic_load_n.
int interlockedRead(const volatile int* value);

} // namespace holvek::platform
