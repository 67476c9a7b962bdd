/*
 * Starts a program with CreateProcessA and ends it with TerminateProcess. The process handle in
 * Handle carries the state: null means not started or already killed, so kill() can be repeated
 * and the destructor calls it unconditionally.
 */
#include "holvek/test/ChildProcess.h"

#include <windows.h>

namespace holvek::test
{

struct ChildProcess::Handle
{
    PROCESS_INFORMATION process = {};
};

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) : m_handle(new Handle)
{
    // The arguments of the tests that use this hold no quotes or spaces of their own to escape.
    std::string commandLine = "\"" + program + "\"";
    for (const std::string& argument : arguments)
        commandLine += " \"" + argument + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &m_handle->process))
        m_handle->process = {};
}

ChildProcess::~ChildProcess()
{
    kill();
    delete m_handle;
}

bool ChildProcess::started() const
{
    return m_handle->process.hProcess != nullptr;
}

void ChildProcess::kill()
{
    if (!m_handle->process.hProcess)
        return;
    TerminateProcess(m_handle->process.hProcess, 1);
    // TerminateProcess returns before the process is gone, so the wait is what lets kill() promise
    // that it has ended.
    WaitForSingleObject(m_handle->process.hProcess, INFINITE);
    CloseHandle(m_handle->process.hThread);
    CloseHandle(m_handle->process.hProcess);
    // Clearing the closed handles stops a second kill() from using them and makes started() false.
    m_handle->process = {};
}

} // namespace holvek::test
