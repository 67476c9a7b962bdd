/*
 * Reports the own process id and probes others with signal 0, which delivers nothing.
 */
#include "holvek/platform/Process.h"

#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace holvek::platform
{

unsigned int currentProcessId()
{
    return static_cast<unsigned int>(getpid());
}

bool processIsRunning(unsigned int id)
{
    // kill takes zero and negative ids as process groups.
    if (id == 0 || id > static_cast<unsigned int>(~0u >> 1))
        return false;
    return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

} // namespace holvek::platform
