/*
 * Starts a program with posix_spawn and ends it with SIGKILL followed by waitpid. The process id
 * in Handle carries the state, and 0 means that there is nothing to kill. That lets the destructor
 * call kill() whether or not the start worked or the test already killed the program.
 */
#include "holvek/test/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace holvek::test
{

struct ChildProcess::Handle
{
    pid_t id = 0;
};

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) : m_handle(new Handle)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&m_handle->id, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        m_handle->id = 0;
}

ChildProcess::~ChildProcess()
{
    kill();
    delete m_handle;
}

bool ChildProcess::started() const
{
    return m_handle->id != 0;
}

void ChildProcess::kill()
{
    if (!m_handle->id)
        return;
    ::kill(m_handle->id, SIGKILL);
    int status = 0;
    while (waitpid(m_handle->id, &status, 0) < 0 && errno == EINTR)
    {
    }
    // Once reaped, the id may be given to another process, so a second kill() must not signal it.
    m_handle->id = 0;
}

} // namespace holvek::test
