#include "holvek/platform/Thread.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace holvek::platform
{

unsigned int currentThreadId()
{
    // The kernel id never changes for a thread: ask once, not on every lock and profile sample.
    thread_local const unsigned int id = static_cast<unsigned int>(syscall(SYS_gettid));
    return id;
}

} // namespace holvek::platform
