#pragma once

#include <string>

namespace holvek::test
{

// The whole content of a file read in text mode (Windows line ends come back as "\n"); empty when
// it cannot be read.
std::string readFile(const std::string& path);

// The content of a file written in text mode, with each CR LF (how Windows stores a newline)
// read as one newline; empty when it cannot be read.
std::string readTextFile(const std::string& path);

// The entries of a log file (read as readTextFile does) after the version entry every log at the
// information level starts with ("[INFO] Holvek SDK <version>").
std::string readLogEntries(const std::string& path);

// Writes text in binary mode, replacing the file; false on failure.
bool writeFile(const std::string& path, const std::string& text);

// Whether a file or folder exists.
bool exists(const std::string& path);

} // namespace holvek::test
