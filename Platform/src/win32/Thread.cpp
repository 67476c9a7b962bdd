/*
 * Gives the calling thread's id, which Windows may reuse after it ends.
 */
#include "holvek/platform/Thread.h"

#include "WindowsApi.h"

namespace holvek::platform
{

unsigned int currentThreadId()
{
    return GetCurrentThreadId();
}

} // namespace holvek::platform
