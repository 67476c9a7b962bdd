#pragma once

// C runtime file descriptors, pipes and redirection.
// Windows: _pipe (text mode), _dup, _dup2, _close, _read. POSIX: pipe, dup, dup2, close, read,
// with the pipe's capacity set by fcntl(F_SETPIPE_SZ) where the kernel offers it.

namespace holvek::platform
{

// Creates an anonymous pipe with about bufferSize bytes of buffer. Returns 0 and fills
// descriptors[0] (read end) and descriptors[1] (write end), or -1.
int createPipe(int (&descriptors)[2], unsigned int bufferSize);

// A new descriptor for the same file, or -1.
int duplicateDescriptor(int descriptor);

// Makes target refer to the file of source; 0 on success, nonzero on failure.
int duplicateDescriptorTo(int source, int target);

// 0 on success, -1 on failure.
int closeDescriptor(int descriptor);

// Bytes read (waits until at least one is available), or -1.
int readDescriptor(int descriptor, void* buffer, unsigned int size);

// Bytes that a pipe's read end holds, readable without waiting; -1 when that cannot be told.
// Windows: PeekNamedPipe on the descriptor's handle. POSIX: ioctl(FIONREAD).
int pendingBytes(int descriptor);

// The descriptor behind the C runtime's stdout.
int standardOutputDescriptor();

} // namespace holvek::platform
