/*
 * Thin wrappers over POSIX descriptor calls that reduce failures to -1. Descriptors are plain ints
 * owned by the caller, who closes both pipe ends and every duplicate.
 */
#include "holvek/platform/Pipe.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace holvek::platform
{

int createPipe(int (&descriptors)[2], unsigned int bufferSize)
{
    int ends[2];
    // The ends go into a local array first, so a failure leaves the caller's descriptors
    // untouched.
    if (pipe(ends) != 0)
        return -1;
#ifdef F_SETPIPE_SZ
    // The kernel rounds up to a page multiple; a refused size keeps the default capacity.
    if (bufferSize > 0)
        fcntl(ends[1], F_SETPIPE_SZ, static_cast<int>(bufferSize));
#else
    (void)bufferSize;
#endif
    descriptors[0] = ends[0];
    descriptors[1] = ends[1];
    return 0;
}

int duplicateDescriptor(int descriptor)
{
    return dup(descriptor);
}

int duplicateDescriptorTo(int source, int target)
{
    // dup2 returns the target itself on success, which is mapped to 0.
    return dup2(source, target) == target ? 0 : -1;
}

int closeDescriptor(int descriptor)
{
    return close(descriptor) == 0 ? 0 : -1;
}

int readDescriptor(int descriptor, void* buffer, unsigned int size)
{
    // A count of 0 means end of data: for a pipe, every write end is closed.
    ssize_t count = read(descriptor, buffer, size);
    return count < 0 ? -1 : static_cast<int>(count);
}

int pendingBytes(int descriptor)
{
    int count = 0;
    return ioctl(descriptor, FIONREAD, &count) == 0 ? count : -1;
}

int standardOutputDescriptor()
{
    return fileno(stdout);
}

} // namespace holvek::platform
