/*
 * Wraps the C runtime's pipe and descriptor calls for capturing output, with -1 for failure.
 */
#include "holvek/platform/Pipe.h"

#include "WindowsApi.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace holvek::platform
{

int createPipe(int (&descriptors)[2], unsigned int bufferSize)
{
    int ends[2];
    // Text mode, as the capture reads "\n" back as written.
    if (_pipe(ends, bufferSize, _O_TEXT) != 0)
        return -1;
    // Copied out only on success, so a failed call leaves the caller's array untouched.
    descriptors[0] = ends[0];
    descriptors[1] = ends[1];
    return 0;
}

int duplicateDescriptor(int descriptor)
{
    return _dup(descriptor);
}

int duplicateDescriptorTo(int source, int target)
{
    return _dup2(source, target) == 0 ? 0 : -1;
}

int closeDescriptor(int descriptor)
{
    return _close(descriptor) == 0 ? 0 : -1;
}

int readDescriptor(int descriptor, void* buffer, unsigned int size)
{
    int count = _read(descriptor, buffer, size);
    return count < 0 ? -1 : count;
}

int pendingBytes(int descriptor)
{
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    DWORD available = 0;
    // Peeking removes nothing from the pipe. The count is of raw bytes: a line "a" ending in CR LF
    // counts 3, though a text-mode read returns 2.
    if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr))
        return -1;
    return static_cast<int>(available);
}

int standardOutputDescriptor()
{
    return _fileno(stdout);
}

} // namespace holvek::platform
