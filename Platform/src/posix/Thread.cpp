#include "holvek/platform/Thread.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace holvek::platform
{

unsigned int currentThreadId()
{
    return static_cast<unsigned int>(syscall(SYS_gettid));
}

} // namespace holvek::platform
