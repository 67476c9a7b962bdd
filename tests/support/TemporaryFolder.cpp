/*
 * Creates a randomly named folder under the system's temporary folder and deletes it again on
 * destruction, with m_path linking the constructor, file() and the destructor.
 */
#include "holvek/test/TemporaryFolder.h"

#include "holvek/platform/FileSystem.h"

#include <filesystem>
#include <random>
#include <stdexcept>

namespace holvek::test
{

TemporaryFolder::TemporaryFolder()
{
    std::random_device entropy;
    std::mt19937_64 generator(entropy());
    std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        std::filesystem::path candidate = base / ("holvek-test-" + std::to_string(generator() % 1000000000ULL));
        std::error_code error;
        // For a name that already exists this returns false, so a folder left by another run is
        // not taken over and the loop draws another number.
        if (std::filesystem::create_directory(candidate, error))
        {
            m_path = platform::normalizeSeparators(candidate.string());
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code error;
    // The error_code overload reports a failure instead of throwing, which in a destructor would
    // end the program.
    std::filesystem::remove_all(m_path, error);
}

std::string TemporaryFolder::file(const std::string& relative) const
{
    return platform::normalizeSeparators(m_path + platform::pathSeparator() + relative);
}

} // namespace holvek::test
