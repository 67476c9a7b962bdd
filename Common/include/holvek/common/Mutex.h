#pragma once

#include "holvek/common/CommonExport.h"
#include "holvek/platform/Handles.h"

namespace holvek::common
{

/// The kit's lock: a recursive operating-system mutex. The owner may lock it again and unlocks it
/// once per lock; waits have no time limit.
///
/// Thread safety: lock and unlock from any thread; construction and destruction while no other
/// thread uses the mutex.
class HV_COMMON_API Mutex
{
public:
    /// An unnamed mutex that no thread owns. If the system cannot create one, lock and unlock do
    /// nothing (nothing is reported).
    ///@{
    Mutex();
    ~Mutex();
    ///@}

    /// Every object closes its own handle, so a mutex is never copied.
    ///@{
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;
    ///@}

    /// Waits until the calling thread owns the mutex; its owner passes at once.
    void lock();
    /// Releases one level of ownership; a call by a thread that does not own the mutex has no effect.
    void unlock();

    /// The operating-system identifier of the calling thread.
    static unsigned int getThreadId();

private:
    platform::MutexHandle m_mutex;
};

} // namespace holvek::common
