#pragma once

// Thread identity. Windows: GetCurrentThreadId. POSIX: the kernel thread id (gettid).

namespace holvek::platform
{

unsigned int currentThreadId();

} // namespace holvek::platform
