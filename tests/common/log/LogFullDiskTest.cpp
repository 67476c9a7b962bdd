/*
 * Checks that a Log recovers from a failed write: the entry that could not be stored returns 0,
 * and a later one returns its full length and stands at the end of the file. FullDisk causes the
 * failure by lowering the file size limit of the process for the length of a scope, while the log
 * stays open.
 */
#include "holvek/common/Log.h"

#include "holvek/test/FileText.h"
#include "holvek/test/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

using holvek::common::Log;

namespace
{

#ifndef _WIN32
// While it lives, no file of this process may grow: the next write meets a full disk (EFBIG).
class FullDisk
{
public:
    FullDisk()
    {
        // Must come before the limit is lowered: by default SIGXFSZ ends the process, while
        // ignoring it lets the write fail with EFBIG.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit none = m_old;
        // The hard limit stays as it was, so the destructor may raise the soft one again without
        // privileges.
        none.rlim_cur = 0;
        m_active = setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool active() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};
#endif

TEST(LogFullDisk, AnEntryAfterAFailedWriteReportsThatItWasWritten)
{
#ifdef _WIN32
    GTEST_SKIP() << "a file size limit of the process is how the test fills the disk, and only POSIX has one";
#else
    holvek::test::TemporaryFolder folder;
    std::string path = folder.file("full.log");
    Log* log = Log::create(path.c_str(), Log::ENTRY_INFO, false);
    ASSERT_NE(log, nullptr);
    EXPECT_GT(log->log(Log::ENTRY_INFO, "before"), 0);
    {
        FullDisk full;
        ASSERT_TRUE(full.active());
        EXPECT_EQ(log->log(Log::ENTRY_ERROR, "lost"), 0);
    }
    const char* kept = "[INFO] kept\n";
    EXPECT_EQ(log->log(Log::ENTRY_INFO, "kept"), static_cast<int>(std::strlen(kept)));
    Log::close();
    std::string text = holvek::test::readFile(path);
    ASSERT_GE(text.size(), std::strlen(kept));
    // Comparing the tail alone leaves open what became of the lost entry.
    EXPECT_EQ(text.substr(text.size() - std::strlen(kept)), kept);
#endif
}

} // namespace
