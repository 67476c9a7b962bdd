#pragma once

#include "holvek/platform/Handles.h"

// Recursive operating-system mutex behind an opaque handle.
// Windows: CreateMutexA / WaitForSingleObject / ReleaseMutex / CloseHandle.
// POSIX: a recursive, robust pthread mutex (an owner that died leaves it to the next waiter).

namespace holvek::platform
{

// An unnamed mutex that no thread owns; null when the system cannot create one.
MutexHandle createMutex();

// Closes the handle; null is ignored.
void destroyMutex(MutexHandle mutex);

// Waits without time limit until the calling thread owns the mutex. The owner passes at once
// (one unlock per lock). A mutex abandoned by a thread that ended counts as acquired.
// Returns at once for a null handle.
void lockMutex(MutexHandle mutex);

// Releases one level of ownership. A thread that does not own the mutex changes nothing.
void unlockMutex(MutexHandle mutex);

} // namespace holvek::platform
