#pragma once

#include <string>
#include <vector>

namespace holvek::test
{

// A program running beside the test, with the test's environment and working folder, until the
// test kills it (or the object goes away, which kills it too).
class ChildProcess
{
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const;
    // Ends the program at once, wherever it is (SIGKILL, TerminateProcess), and returns when it is
    // gone and reaped, so that its process id names no running process any more.
    void kill();

private:
    struct Handle;
    Handle* m_handle;
};

} // namespace holvek::test
