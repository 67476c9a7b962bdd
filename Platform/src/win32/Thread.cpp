/*
 * Runs an entry function on a Windows thread. The handle given out is a Started record, which run
 * reads on the new thread and joinThread frees, so each started thread needs exactly one join.
 */
#include "holvek/platform/Thread.h"

#include "WindowsApi.h"

#include <cmath>
#include <new>

namespace holvek::platform
{
namespace
{

struct Started
{
    HANDLE thread;
    ThreadEntry entry;
    void* argument;
};

DWORD WINAPI run(LPVOID started)
{
    const Started* self = static_cast<const Started*>(started);
    self->entry(self->argument);
    return 0;
}

} // namespace

unsigned int currentThreadId()
{
    return GetCurrentThreadId();
}

ThreadHandle startThread(ThreadEntry entry, void* argument)
{
    if (!entry)
        return nullptr;
    Started* started = new (std::nothrow) Started{nullptr, entry, argument};
    if (!started)
        return nullptr;
    // The handle is stored before the thread can read the record: it is created suspended.
    started->thread = CreateThread(nullptr, 0, run, started, CREATE_SUSPENDED, nullptr);
    if (!started->thread)
    {
        delete started;
        return nullptr;
    }
    ResumeThread(started->thread);
    return started;
}

void joinThread(ThreadHandle thread)
{
    if (!thread)
        return;
    Started* started = static_cast<Started*>(thread);
    // The wait comes first: run may still be reading the record until the thread ends.
    WaitForSingleObject(started->thread, INFINITE);
    CloseHandle(started->thread);
    delete started;
}

void sleepSeconds(double seconds)
{
    // Written as a negation so that NaN also lands here; Sleep(0) merely yields.
    if (!(seconds > 0.0))
    {
        Sleep(0);
        return;
    }
    // Rounded up, so that 0.0004 s waits 1 ms instead of 0.
    Sleep(static_cast<DWORD>(std::ceil(seconds * 1000.0)));
}

} // namespace holvek::platform
