#pragma once

#include <string>
#include <vector>

namespace holvek::test
{

// Runs a program to its end in the given working folder, with the test's environment, and returns
// its exit code; -1 when it could not be started. output receives what it wrote to standard output
// and standard error.
int runProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& workingFolder,
               std::string& output);

} // namespace holvek::test
