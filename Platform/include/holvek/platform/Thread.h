#pragma once

// Threads. Windows: GetCurrentThreadId, CreateThread / WaitForSingleObject / CloseHandle, Sleep.
// POSIX: the kernel thread id (gettid), pthread_create / pthread_join, nanosleep.

namespace holvek::platform
{

unsigned int currentThreadId();

// A running thread, until joinThread; opaque.
using ThreadHandle = void*;
using ThreadEntry = void (*)(void* argument);

// Starts a thread that runs entry(argument); null when the system cannot start one.
ThreadHandle startThread(ThreadEntry entry, void* argument);

// Waits without time limit until the thread has returned from its entry, then frees the handle.
// Null is ignored.
void joinThread(ThreadHandle thread);

// Suspends the calling thread for about that long (Windows: whole milliseconds, rounded up, as
// fine as the system timer); 0 or less gives the rest of its time slice to other threads.
void sleepSeconds(double seconds);

} // namespace holvek::platform
