#include "holvek/platform/Mutex.h"

#include <cerrno>
#include <new>
#include <pthread.h>

#include "holvek/platform/Thread.h"

namespace holvek::platform
{

namespace
{

// The owner is recorded beside the pthread mutex so that an unlock by a thread that does not own
// it returns without touching the mutex at all (pthreads would refuse it too, but only after
// the call, which thread checkers rightly flag).
struct RecursiveMutex
{
    pthread_mutex_t mutex;
    long owner = 0;
    int depth = 0;
};

long self()
{
    return static_cast<long>(currentThreadId());
}

} // namespace

MutexHandle createMutex()
{
    auto* state = new (std::nothrow) RecursiveMutex;
    if (!state)
        return nullptr;
    pthread_mutex_t* mutex = &state->mutex;
    pthread_mutexattr_t attributes;
    bool created = pthread_mutexattr_init(&attributes) == 0;
    if (created)
    {
        created = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0 &&
                  pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST) == 0 &&
                  pthread_mutex_init(mutex, &attributes) == 0;
        pthread_mutexattr_destroy(&attributes);
    }
    if (!created)
    {
        delete state;
        return nullptr;
    }
    return state;
}

void destroyMutex(MutexHandle handle)
{
    auto* state = static_cast<RecursiveMutex*>(handle);
    if (!state)
        return;
    pthread_mutex_destroy(&state->mutex);
    delete state;
}

void lockMutex(MutexHandle handle)
{
    auto* state = static_cast<RecursiveMutex*>(handle);
    if (!state)
        return;
    int result = pthread_mutex_lock(&state->mutex);
    if (result == EOWNERDEAD)
    {
        // The owner died holding it: the mutex is ours now, with none of its levels.
        pthread_mutex_consistent(&state->mutex);
        state->depth = 0;
    }
    else if (result != 0)
        return;
    __atomic_store_n(&state->owner, self(), __ATOMIC_RELAXED);
    ++state->depth;
}

void unlockMutex(MutexHandle handle)
{
    auto* state = static_cast<RecursiveMutex*>(handle);
    // Only the owner ever stores its own id here, so another thread never sees its own id.
    if (!state || __atomic_load_n(&state->owner, __ATOMIC_RELAXED) != self())
        return;
    if (--state->depth == 0)
        __atomic_store_n(&state->owner, 0L, __ATOMIC_RELAXED);
    pthread_mutex_unlock(&state->mutex);
}

} // namespace holvek::platform
