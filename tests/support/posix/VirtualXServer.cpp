/*
 * Runs Xvfb as a child process and sets up its RandR output and monitors as an ordinary X client.
 * The constructor blocks until the child reports its display number through a pipe or the pipe
 * closes; m_display is filled only on success, and isRunning() rests on it. setOutputEdid closes
 * its connection again, while defineMonitors leaves its own open in m_monitorConnection. The
 * destructor closes that connection first and then ends the child.
 */
#include "holvek/test/VirtualXServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace holvek::test
{

namespace
{

// The descriptor on which Xvfb writes the display number it picked (-displayfd).
constexpr int DISPLAY_FD_IN_CHILD = 3;

} // namespace

VirtualXServer::VirtualXServer(int width, int height)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
    {
        m_problem = "pipe failed";
        return;
    }
    // Keep both ends clear of the child's descriptor 3, so that the dup2 below really clears
    // close-on-exec for it.
    for (int& fd : pipeFds)
    {
        int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
        close(fd);
        fd = moved;
    }
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::string fd = std::to_string(DISPLAY_FD_IN_CHILD);
    // With -noreset the server does not reset when its last client disconnects, which matters
    // because setOutputEdid closes its connection before the program under test opens one.
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                          screen.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], DISPLAY_FD_IN_CHILD);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int started = posix_spawnp(&child, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copy of the write end. Were this one left open, the read loop below
    // would see no end of file when Xvfb exits without writing a number.
    close(pipeFds[1]);
    if (started != 0)
    {
        close(pipeFds[0]);
        m_problem = "Xvfb could not be started (is it installed?)";
        return;
    }
    // Stored before the display number is known, so that the destructor also reaps a child that
    // fails to come up.
    m_process = child;
    // Xvfb writes the number once it accepts connections, or exits (end of file) when it cannot.
    std::string number;
    char c = 0;
    for (;;)
    {
        ssize_t got = read(pipeFds[0], &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        // The newline ends the number: "3" and a line feed give the display ":3".
        if (got <= 0 || c == '\n')
            break;
        number += c;
    }
    close(pipeFds[0]);
    if (number.empty())
    {
        m_problem = "Xvfb exited without a display";
        return;
    }
    m_display = ":" + number;
}

VirtualXServer::~VirtualXServer()
{
    // Closed while the server still runs, because XCloseDisplay talks to the server and Xlib ends
    // the process when a connection is broken.
    if (m_monitorConnection)
        XCloseDisplay(static_cast<Display*>(m_monitorConnection));
    if (m_process <= 0)
        return;
    kill(static_cast<pid_t>(m_process), SIGTERM);
    int status = 0;
    // Waits until the child is gone, so that no zombie is left; a signal that interrupts the wait
    // only restarts it.
    while (waitpid(static_cast<pid_t>(m_process), &status, 0) < 0 && errno == EINTR)
    {
    }
}

bool VirtualXServer::setOutputEdid(const std::vector<unsigned char>& edid)
{
    Display* display = isRunning() ? XOpenDisplay(m_display.c_str()) : nullptr;
    if (!display)
    {
        m_problem = "cannot connect to " + m_display;
        return false;
    }
    bool done = false;
    if (XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display)))
    {
        if (resources->noutput > 0)
        {
            Atom edidAtom = XInternAtom(display, RR_PROPERTY_RANDR_EDID, False);
            XRRChangeOutputProperty(display, resources->outputs[0], edidAtom, XA_INTEGER, 8, PropModeReplace,
                                    edid.data(), static_cast<int>(edid.size()));
            // Waits until the server has handled the request, so the property is in place for
            // other clients when this returns.
            XSync(display, False);
            done = true;
        }
        XRRFreeScreenResources(resources);
    }
    XCloseDisplay(display);
    if (!done)
        m_problem = "the server has no RandR output";
    return done;
}

bool VirtualXServer::defineMonitors(const std::vector<Monitor>& monitors)
{
    // Works once per object: a second call finds m_monitorConnection set, opens nothing and
    // returns false.
    Display* display = isRunning() && !m_monitorConnection ? XOpenDisplay(m_display.c_str()) : nullptr;
    if (!display)
    {
        m_problem = "cannot connect to " + m_display;
        return false;
    }
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (!resources || resources->noutput == 0)
    {
        if (resources)
            XRRFreeScreenResources(resources);
        XCloseDisplay(display);
        m_problem = "the server has no RandR output";
        return false;
    }
    for (const Monitor& m : monitors)
    {
        XRRMonitorInfo* info = XRRAllocateMonitor(display, m.withOutput ? 1 : 0);
        info->name = XInternAtom(display, m.name.c_str(), False);
        info->primary = False;
        info->x = m.x;
        info->y = m.y;
        info->width = m.width;
        info->height = m.height;
        // 96 pixels per inch.
        info->mwidth = m.width * 254 / 960;
        // The factor is 25.4 mm over 96 pixels in integers, rounded down: 1080 rows give 274320 /
        // 960 = 285 mm.
        info->mheight = m.height * 254 / 960;
        if (m.withOutput)
            info->outputs[0] = resources->outputs[0];
        XRRSetMonitor(display, DefaultRootWindow(display), info);
        XRRFreeMonitors(info);
    }
    XRRFreeScreenResources(resources);
    XSync(display, False);
    // The connection stays open on success and belongs to the object from here on.
    m_monitorConnection = display;
    return true;
}

} // namespace holvek::test
