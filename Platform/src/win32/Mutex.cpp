#include "holvek/platform/Mutex.h"

#include "WindowsApi.h"

namespace holvek::platform
{

// A Windows mutex object is recursive by nature, and ReleaseMutex by a thread that does not own
// it fails without changing anything, which is exactly the contract.

MutexHandle createMutex()
{
    return CreateMutexA(nullptr, FALSE, nullptr);
}

void destroyMutex(MutexHandle mutex)
{
    if (mutex)
        CloseHandle(mutex);
}

void lockMutex(MutexHandle mutex)
{
    // WAIT_ABANDONED also hands the mutex to this thread: an owner that ended counts as released.
    if (mutex)
        WaitForSingleObject(mutex, INFINITE);
}

void unlockMutex(MutexHandle mutex)
{
    if (mutex)
        ReleaseMutex(mutex);
}

} // namespace holvek::platform
