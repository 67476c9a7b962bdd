#include "holvek/platform/Thread.h"

#include <cerrno>
#include <new>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace holvek::platform
{
namespace
{

struct Started
{
    pthread_t thread;
    ThreadEntry entry;
    void* argument;
};

void* run(void* started)
{
    const Started* self = static_cast<const Started*>(started);
    self->entry(self->argument);
    return nullptr;
}

} // namespace

unsigned int currentThreadId()
{
    // The kernel id never changes for a thread: ask once, not on every lock and profile sample.
    thread_local const unsigned int id = static_cast<unsigned int>(syscall(SYS_gettid));
    return id;
}

ThreadHandle startThread(ThreadEntry entry, void* argument)
{
    if (!entry)
        return nullptr;
    Started* started = new (std::nothrow) Started{pthread_t(), entry, argument};
    if (!started)
        return nullptr;
    if (pthread_create(&started->thread, nullptr, run, started) != 0)
    {
        delete started;
        return nullptr;
    }
    return started;
}

void joinThread(ThreadHandle thread)
{
    if (!thread)
        return;
    Started* started = static_cast<Started*>(thread);
    pthread_join(started->thread, nullptr);
    delete started;
}

void sleepSeconds(double seconds)
{
    if (!(seconds > 0.0))
    {
        sched_yield();
        return;
    }
    timespec remaining{static_cast<time_t>(seconds),
                       static_cast<long>((seconds - static_cast<double>(static_cast<time_t>(seconds))) * 1e9)};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
    {
    }
}

} // namespace holvek::platform
