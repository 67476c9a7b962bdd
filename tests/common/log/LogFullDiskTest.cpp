#include "holvek/common/Log.h"
#include "holvek/common/Version.h"

#include "holvek/test/CaseName.h"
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
// While it lives, no file of this process may grow past room bytes: a write that would meets a
// full disk (EFBIG) after writing what fits.
class FullDisk
{
public:
    explicit FullDisk(rlim_t room = 0)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit none = m_old;
        none.rlim_cur = room;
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

// The disk fills in the middle of an entry: the part that fitted is taken back out, and the
// entries after space returns follow the last whole one, each on its own line.
struct TornCase
{
    const char* name;
    std::size_t room; // bytes of the lost entry that fit
};

const TornCase TORN_CASES[] = {
    {"NoneOfItFits", 0},
    {"CutInTheLabel", 3},
    {"CutInTheMessage", 20},
    {"AllButTheNewlineFits", 25},
};

class LogTornEntry : public testing::TestWithParam<TornCase>
{
};

TEST_P(LogTornEntry, IsAbsentAndTheNextEntryStartsOnItsOwnLine)
{
#ifdef _WIN32
    GTEST_SKIP() << "a file size limit of the process is how the test fills the disk, and only POSIX has one";
#else
    holvek::test::TemporaryFolder folder;
    std::string path = folder.file("torn.log");
    Log* log = Log::create(path.c_str(), Log::ENTRY_INFO, false);
    ASSERT_NE(log, nullptr);
    // The log starts with its version entry, then an entry of the test's own.
    const std::string before = "[INFO] Holvek SDK " + std::string(holvek::version()) + "\n[INFO] before\n";
    ASSERT_EQ(log->log(Log::ENTRY_INFO, "before"), static_cast<int>(std::strlen("[INFO] before\n")));
    // "[ERR ] lost in the middle\n" is 26 bytes: every case cuts it somewhere.
    {
        FullDisk full(before.size() + GetParam().room);
        ASSERT_TRUE(full.active());
        EXPECT_EQ(log->log(Log::ENTRY_ERROR, "lost in the middle"), 0);
        EXPECT_EQ(holvek::test::readFile(path), before);
    }
    EXPECT_GT(log->log(Log::ENTRY_INFO, "kept"), 0);
    EXPECT_GT(log->log(Log::ENTRY_INFO, "and this"), 0);
    Log::close();
    EXPECT_EQ(holvek::test::readFile(path), before + "[INFO] kept\n[INFO] and this\n");
#endif
}

INSTANTIATE_TEST_SUITE_P(FullDisk, LogTornEntry, testing::ValuesIn(TORN_CASES), holvek::test::CaseName());

} // namespace
