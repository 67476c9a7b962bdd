/*
 * Keeps Xlib's errors from ending the process while a scope is in place, and detects and retires
 * connections whose server has gone. A scope names the calling thread's own connection in
 * thread-local state that the process-wide handlers consult. Scopes may nest but must end in
 * reverse order, as each restores what it found.
 */
#include "X11Connection.h"

#include <atomic>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace holvek::platform::posix
{

namespace
{

thread_local Display* t_ownDisplay = nullptr;
thread_local unsigned char t_firstError = 0;

// An error is not fatal; the first one about our own connection is kept for the caller to ask.
int recordErrors(Display* display, XErrorEvent* error)
{
    if (display == t_ownDisplay && t_firstError == 0)
        t_firstError = error->error_code;
    return 0;
}

std::atomic<XIOErrorHandler> s_otherIoErrorHandler{nullptr};

int onIoError(Display* display)
{
    if (display == t_ownDisplay)
        return 0; // Xlib goes on to the connection's exit handler, which only marks it lost.
    XIOErrorHandler other = s_otherIoErrorHandler.load();
    return other ? other(display) : 0;
}

} // namespace

ScopedX11ErrorHandlers::ScopedX11ErrorHandlers(Display* display)
    : m_previous(XSetErrorHandler(recordErrors)), m_previousIo(XSetIOErrorHandler(onIoError)),
      m_previousOwn(t_ownDisplay), m_previousError(t_firstError)
{
    // In a nested scope the previous handler is onIoError itself; storing it would make onIoError
    // call itself without end.
    if (m_previousIo != onIoError)
        s_otherIoErrorHandler.store(m_previousIo);
    t_ownDisplay = display;
    t_firstError = 0;
}

ScopedX11ErrorHandlers::~ScopedX11ErrorHandlers()
{
    t_ownDisplay = m_previousOwn;
    t_firstError = m_previousError;
    XSetIOErrorHandler(m_previousIo);
    XSetErrorHandler(m_previous);
}

unsigned char ScopedX11ErrorHandlers::firstErrorCode() const
{
    return t_firstError;
}

ConnectionState peekConnection(Display* display)
{
    const int fd = ConnectionNumber(display);
    pollfd socket = {fd, POLLIN, 0};
    if (poll(&socket, 1, 0) <= 0)
        return CONNECTION_QUIET;
    char next = 0;
    const ssize_t waiting = recv(fd, &next, 1, MSG_PEEK | MSG_DONTWAIT);
    // Zero bytes from a readable socket mean the end of the stream. Data sent before the close is
    // still reported as waiting until it has been read.
    if (waiting == 0 || (waiting < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
        return CONNECTION_CLOSED;
    return CONNECTION_WAITING;
}

void abandonConnection(Display* display)
{
    ::close(ConnectionNumber(display));
    keepAbandoned(display);
}

void keepAbandoned(void* record)
{
    static void* s_abandoned[64];
    static std::atomic<unsigned int> s_count{0};
    // Each caller gets a slot of its own, even across threads. The 65th call gets slot 64 and
    // stores nothing.
    const unsigned int slot = s_count.fetch_add(1);
    if (slot < sizeof s_abandoned / sizeof s_abandoned[0])
        s_abandoned[slot] = record;
}

} // namespace holvek::platform::posix
