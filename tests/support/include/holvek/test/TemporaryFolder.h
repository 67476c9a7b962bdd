#pragma once

#include <string>

namespace holvek::test
{

// A fresh, empty folder under the system's temporary folder, removed with everything in it
// when the object goes away.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // The folder, without a trailing separator, in the platform's own separators.
    const std::string& path() const { return m_path; }

    // path() + separator + relative (relative may use '/', turned into the platform's separator).
    std::string file(const std::string& relative) const;

private:
    std::string m_path;
};

} // namespace holvek::test
