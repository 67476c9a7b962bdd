/*
 * Gives this process's id and tests whether another is alive.
 */
#include "holvek/platform/Process.h"

#include "WindowsApi.h"

namespace holvek::platform
{

unsigned int currentProcessId()
{
    return GetCurrentProcessId();
}

bool processIsRunning(unsigned int id)
{
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    // Access denied still shows that the process exists.
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    // The handle becomes signalled at exit, so a timeout means still running.
    bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

} // namespace holvek::platform
