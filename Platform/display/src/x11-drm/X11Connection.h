#pragma once

#include <X11/Xlib.h>

// What the connections of the POSIX display backend to the X server share (the input connection of
// each thread, the drawing windows): Xlib must neither end the process over an error of ours nor
// over a server that went away, and a lost connection is never handed back to Xlib.

namespace holvek::platform::posix
{

// Errors on our own connection (a request the server refuses) must not end the process, which is
// what Xlib's default handler does; nor must the loss of the connection (the server went away),
// after which Xlib's default handler exits. Both handlers are process-wide: they are ours only while
// our requests run, as in the display snapshot, and the loss of any other connection still goes to
// the handler that was there before. A connection that is to survive the loss of its server also
// sets an exit handler of its own (XSetIOErrorExitHandler) that only marks it lost.
class ScopedX11ErrorHandlers
{
public:
    explicit ScopedX11ErrorHandlers(Display* display);
    ~ScopedX11ErrorHandlers();
    ScopedX11ErrorHandlers(const ScopedX11ErrorHandlers&) = delete;
    ScopedX11ErrorHandlers& operator=(const ScopedX11ErrorHandlers&) = delete;

    // The code of the first error the server sent about a request of the connection while these
    // handlers were in place (XSync first to have them all); 0 when none came.
    unsigned char firstErrorCode() const;

private:
    XErrorHandler m_previous;
    XIOErrorHandler m_previousIo;
    Display* m_previousOwn;
    unsigned char m_previousError;
};

enum ConnectionState
{
    CONNECTION_QUIET,   // nothing waiting to be read
    CONNECTION_WAITING, // data from the server waits: Xlib may read it
    CONNECTION_CLOSED   // the server closed the connection (or the socket failed)
};

// Looks at the connection's socket without Xlib, which would otherwise meet the end of a closed
// connection itself; and Xlib's way out of a lost connection that does not end the process (an
// exit handler that returns) unlocks the display twice.
ConnectionState peekConnection(Display* display);

// A lost connection is never handed to Xlib again (closing it would write to the dead socket and
// meet the end once more): its socket is closed and the rest of it kept, reachable, for the life of
// the process. Servers go away seldom; past the first few such connections the rest is simply left.
void abandonConnection(Display* display);

// Keeps a record that belongs to an abandoned connection reachable for the life of the process, as
// abandonConnection keeps the connection (the first few; the rest is simply left).
void keepAbandoned(void* record);

} // namespace holvek::platform::posix
