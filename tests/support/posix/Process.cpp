/*
 * Runs a program to its end and collects its standard output and standard error through one pipe.
 * File actions wire the pipe and the working folder into the child, then the parent reads until
 * end of file and only then waits for the exit status. Failures before the start return -1 with
 * output left empty.
 */
#include "holvek/test/Process.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace holvek::test
{

int runProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& workingFolder,
               std::string& output)
{
    output.clear();
    // The child changes folder before it starts the program: name the program from here.
    std::string path = program;
    if (!path.empty() && path[0] != '/')
    {
        char here[4096];
        if (!getcwd(here, sizeof here))
            return -1;
        // Run from /work, "bin/tool" becomes "/work/bin/tool".
        path = std::string(here) + "/" + path;
    }
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both streams share one pipe, so output keeps the order in which the child wrote to them.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    int started = posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to go before the read loop, since read reports end of file only
    // when no writer is left.
    close(pipeFds[1]);
    if (started != 0)
    {
        close(pipeFds[0]);
        return -1;
    }
    char buffer[4096];
    for (;;)
    {
        ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    int status = 0;
    // Waiting comes after the pipe is drained: a child blocked on a full pipe would never exit.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    // A child ended by a signal has no exit code and gives -1, as a failed start does.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace holvek::test
