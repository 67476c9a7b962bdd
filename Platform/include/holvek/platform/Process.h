#pragma once

// Process identity, for telling a file left by a process that has ended from one that another
// process is still writing. Windows: GetCurrentProcessId, OpenProcess. POSIX: getpid, kill(id, 0).

namespace holvek::platform
{

unsigned int currentProcessId();

// Whether a process with that id exists. One that exists but may not be asked about (another
// user's) counts as running; on POSIX so does one that has ended but is not yet reaped.
bool processIsRunning(unsigned int id);

} // namespace holvek::platform
