#pragma once

#include "holvek/common/CommonExport.h"

namespace holvek::common
{

/// Sends the process's standard output into a pipe for a while, so that whatever any code prints
/// (printf, puts, std::cout, writes to descriptor 1) can be read back. Standard output is process
/// state: one capture at a time, driven by one thread. Output written between start and the next
/// getBuffer must fit into the pipe, because a full pipe blocks the writer.
///
/// Thread safety: single-thread: standard output is process state, so one capture at a time, driven
/// by one thread.
class HV_COMMON_API StreamCapture
{
public:
    /// A pipe of about bufferSize bytes and a copy of the current standard output for stop. When the
    /// pipe cannot be made the capture holds nothing and start, stop and getBuffer return -1.
    explicit StreamCapture(unsigned int bufferSize);
    /// Gives standard output back if the capture is still running (so that later output does not
    /// go into a pipe nobody reads), then closes the saved copy, the write end and the read end.
    ~StreamCapture();

    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;

    /// Flushes stdout, points standard output at the pipe and makes stdout unbuffered. 0 on success;
    /// on failure a nonzero result and standard output is left where it was.
    int start();

    /// Points standard output back where it was at construction; 0 on success. Stdout stays
    /// unbuffered.
    int stop();

    /// Reads what the pipe holds, at most size - 1 bytes, and terminates them with a zero byte.
    /// Returns the bytes read: 0 with an empty text when nothing was captured, -1 on a read error or
    /// without a buffer (which is then left unwritten).
    int getBuffer(char* buffer, unsigned int size);

private:
    int m_readDescriptor;
    int m_writeDescriptor;
    int m_savedDescriptor;
    bool m_isCapturing;
};

} // namespace holvek::common
