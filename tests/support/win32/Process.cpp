#include "holvek/test/Process.h"

#include <windows.h>

namespace holvek::test
{

namespace
{

// One command-line argument quoted the way the C runtime splits it again.
std::string quoted(const std::string& argument)
{
    // Backslashes are counted and held back, because their meaning depends on what follows. Before
    // a quote they are doubled and one more escapes the quote, so a\"b becomes "a\\\"b"; before
    // other characters they stay as they are.
    std::string result = "\"";
    std::size_t backslashes = 0;
    for (char c : argument)
    {
        if (c == '\\')
        {
            ++backslashes;
            continue;
        }
        result.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        result += c;
    }
    result.append(backslashes * 2, '\\');
    return result + "\"";
}

} // namespace

int runProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& workingFolder,
               std::string& output)
{
    output.clear();
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return -1;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    std::string commandLine = quoted(program);
    for (const std::string& argument : arguments)
        commandLine += " " + quoted(argument);
    PROCESS_INFORMATION process = {};
    BOOL started = CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                  workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &process);
    CloseHandle(writeEnd);
    if (!started)
    {
        CloseHandle(readEnd);
        return -1;
    }
    // Read while the program runs, and stop once it has ended and its output is drained: a process
    // it started (wine starts its desktop process on first use of the desktop) may hold an inherited
    // copy of the pipe's write end for much longer, so the end of the pipe is not waited for.
    char buffer[4096];
    for (;;)
    {
        const bool ended = WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0;
        DWORD waiting = 0;
        while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0)
        {
            DWORD got = 0;
            if (!ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) || got == 0)
                break;
            output.append(buffer, got);
        }
        if (ended || !PeekNamedPipe(readEnd, nullptr, 0, nullptr, &waiting, nullptr))
            break;
    }
    CloseHandle(readEnd);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

} // namespace holvek::test
