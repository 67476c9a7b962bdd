/*
 * Tests the process-wide log through real files: which entries are written, how their lines look,
 * what the return value counts, and what happens when the file cannot be written. A test creates
 * the log, writes entries, reads the file back, often while the log is still open, and leaves
 * closing to the fixture. Two readers are used: readLogEntries leaves out the version entry that
 * starts an information log, while readTextFile shows it. Further fixtures add a private user
 * profile for the settings file and a capture of the error box.
 */
#include "holvek/common/Log.h"
#include "holvek/common/Version.h"

#include "holvek/platform/Environment.h"
#include "holvek/platform/FileSystem.h"
#include "holvek/test/CaseName.h"
#include "holvek/test/FileText.h"
#include "holvek/test/ScopedEnvironment.h"
#include "holvek/test/SettingsXml.h"
#include "holvek/test/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

namespace holvek::common
{
namespace
{

// The log is one per process: every test closes what it opened.
class LogTest : public testing::Test
{
protected:
    // Without this the next test's create would return the log still open here, bound to this
    // test's file and level. It runs before m_folder is destroyed, so the file is closed by then.
    void TearDown() override { Log::close(); }

    // The log is a text file: on Windows each newline is stored as CR LF.
    std::string readLog() const { return test::readLogEntries(m_path); }

    // Has to stay in front of m_path, whose initializer calls it; members are initialized in the
    // order of declaration.
    test::TemporaryFolder m_folder;
    std::string m_path = m_folder.file("app.log");
};

struct EntryCase
{
    const char* name;
    // The level the log is created with; an entry whose type is less severe is dropped.
    Log::EntryType level;
    Log::EntryType type;
    const char* message;
    const char* line; // what the file holds afterwards; empty when the entry is dropped
};

// A newline is added only where the message does not already end in one: "ready" gains one, while
// "a\n\n" keeps its two and gains none. An empty message is still an entry, unlike a dropped one,
// which leaves nothing in the file.
const EntryCase ENTRY_CASES[] = {
    {"warning_keeps_its_newline", Log::ENTRY_WARNING, Log::ENTRY_WARNING, "No monitors found.\n",
     "[WARN] No monitors found.\n"},
    {"newline_added", Log::ENTRY_INFO, Log::ENTRY_INFO, "ready", "[INFO] ready\n"},
    {"empty_message", Log::ENTRY_INFO, Log::ENTRY_INFO, "", "[INFO] \n"},
    {"error_label_ends_in_a_blank", Log::ENTRY_ERROR, Log::ENTRY_ERROR, "lost", "[ERR ] lost\n"},
    {"only_a_missing_newline_is_added", Log::ENTRY_INFO, Log::ENTRY_WARNING, "a\n\n", "[WARN] a\n\n"},
    {"error_on_info_log", Log::ENTRY_INFO, Log::ENTRY_ERROR, "e", "[ERR ] e\n"},
    {"info_dropped_by_warning_level", Log::ENTRY_WARNING, Log::ENTRY_INFO, "chatter", ""},
    {"warning_dropped_by_error_level", Log::ENTRY_ERROR, Log::ENTRY_WARNING, "w", ""},
};

// LogTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class LogEntry : public LogTest, public testing::WithParamInterface<EntryCase>
{
};

TEST_P(LogEntry, WritesLabelledLineAndReturnsItsLength)
{
    const EntryCase& c = GetParam();
    Log* log = Log::create(m_path.c_str(), c.level, false);
    ASSERT_NE(log, nullptr);
    // The length covers label, blank and newline: "[INFO] ready\n" gives 6 + 1 + 5 + 1 = 13. A
    // dropped entry has an empty line here, so 0 is expected.
    EXPECT_EQ(log->log(c.type, "%s", c.message), static_cast<int>(std::string(c.line).size()));
    // Flushed: the line is on disk while the log is still open.
    EXPECT_EQ(readLog(), c.line);
}

INSTANTIATE_TEST_SUITE_P(Log, LogEntry, testing::ValuesIn(ENTRY_CASES), holvek::test::CaseName());

struct LengthCase
{
    const char* name;
    std::size_t messageLength; // 'x' characters, then the newline when newline is set
    bool newline;
    std::string kept; // the message part of the line, newline included
};

// Counts the formatted message alone. The label and a newline added by the log come on top, so the
// longest line is 7 + 8191 + 1 = 8199 characters.
const std::size_t LIMIT = 8191;

// The cut comes before the check for a newline. With 8190 characters and a newline the message is
// exactly 8191 long and stays as it is; with 8191 and a newline the cut takes the newline away,
// and the log then adds its own. Both files end in one newline.
const LengthCase LENGTH_CASES[] = {
    {"just_below_the_limit", LIMIT - 1, false, std::string(LIMIT - 1, 'x') + "\n"},
    {"at_the_limit", LIMIT, false, std::string(LIMIT, 'x') + "\n"},
    {"newline_is_the_last_kept_character", LIMIT - 1, true, std::string(LIMIT - 1, 'x') + "\n"},
    {"cut_removes_the_newline_then_one_is_added", LIMIT, true, std::string(LIMIT, 'x') + "\n"},
    {"far_beyond_the_limit", 100000, false, std::string(LIMIT, 'x') + "\n"},
};

class LogLength : public LogTest, public testing::WithParamInterface<LengthCase>
{
};

TEST_P(LogLength, MessageIsCutAt8191Characters)
{
    const LengthCase& c = GetParam();
    Log* log = Log::create(m_path.c_str(), Log::ENTRY_INFO, false);
    std::string message(c.messageLength, 'x');
    if (c.newline)
        message += '\n';
    std::string expected = "[INFO] " + c.kept;
    EXPECT_EQ(log->log(Log::ENTRY_INFO, "%s", message.c_str()), static_cast<int>(expected.size()));
    EXPECT_EQ(readLog(), expected);
}

INSTANTIATE_TEST_SUITE_P(Log, LogLength, testing::ValuesIn(LENGTH_CASES), holvek::test::CaseName());

TEST_F(LogTest, EntriesFollowEachOtherAndFormatManyArguments)
{
    Log* log = Log::create(m_path.c_str(), Log::ENTRY_INFO, false);
    // Arguments of different sizes and kinds share one call, so one read with the wrong size would
    // upset those after it. 0.125 lies exactly between two results, and the expected 0.12 is the
    // tie rounded to the even digit.
    log->log(Log::ENTRY_INFO, "%d %u %ld %lld %s %c %x %X %o %.2f %g %e %5d|%-5s|%%|%p", -1, 2u, 3L, 4LL, "five", '6',
             255, 255, 8, 0.125, 1e-5, 12345.0, 7, "ab", static_cast<void*>(nullptr));
    log->log(Log::ENTRY_WARNING, "second");
    std::string text = readLog();
    // The + 1 keeps the newline in the first line, so the remainder starts at the second entry. If
    // there were no newline, npos + 1 would wrap to 0 and the empty string would fail the check
    // below.
    std::string firstLine = text.substr(0, text.find('\n') + 1);
    // %p of null is the runtime's own text; everything before it is fixed by printf.
    EXPECT_EQ(firstLine.rfind("[INFO] -1 2 3 4 five 6 ff FF 10 0.12 1e-05 1.234500e+04     7|ab   |%|", 0), 0u)
        << firstLine;
    EXPECT_EQ(text.substr(firstLine.size()), "[WARN] second\n");
}

TEST_F(LogTest, NullFormatWritesAnEmptyEntry)
{
    Log* log = Log::create(m_path.c_str(), Log::ENTRY_INFO, false);
    const char* noFormat = nullptr;
    // Six characters of label, a blank and the newline; the missing format counts as an empty
    // message.
    EXPECT_EQ(log->log(Log::ENTRY_INFO, noFormat), 8);
    EXPECT_EQ(readLog(), "[INFO] \n");
}

TEST_F(LogTest, TypesOutsideTheEnumerationAreDropped)
{
    Log* log = Log::create(m_path.c_str(), Log::ENTRY_INFO, false);
    // The log is open at the level that lets information through, so a comparison with the level
    // in one direction would accept one of these two values. Both ends of the range need a check.
    EXPECT_EQ(log->log(static_cast<Log::EntryType>(-1), "negative"), 0);
    EXPECT_EQ(log->log(static_cast<Log::EntryType>(3), "too high"), 0);
    EXPECT_EQ(readLog(), "");
}

TEST_F(LogTest, SecondCreateReturnsTheFirstLog)
{
    Log* first = Log::create(m_path.c_str(), Log::ENTRY_WARNING, false);
    std::string other = m_folder.file("other/second.log");
    // The arguments of a second create have no effect: neither the file nor its folder appears,
    // and the level stays at warning.
    EXPECT_EQ(Log::create(other.c_str(), Log::ENTRY_INFO, true), first);
    EXPECT_EQ(Log::get(), first);
    EXPECT_FALSE(test::exists(other));
    EXPECT_FALSE(test::exists(m_folder.file("other")));
    // Still the first level: information is dropped.
    EXPECT_EQ(first->log(Log::ENTRY_INFO, "dropped"), 0);
}

TEST_F(LogTest, CloseEndsTheLogAndMayBeRepeated)
{
    // Holds only if the tests that ran earlier in this process closed their logs.
    EXPECT_EQ(Log::get(), nullptr);
    Log* log = Log::create(m_path.c_str(), Log::ENTRY_INFO, false);
    EXPECT_EQ(Log::get(), log);
    log->log(Log::ENTRY_INFO, "kept");
    Log::close();
    EXPECT_EQ(Log::get(), nullptr);
    Log::close();
    EXPECT_EQ(Log::get(), nullptr);
    EXPECT_EQ(readLog(), "[INFO] kept\n");

    // A new log on the same file starts it from empty.
    Log::create(m_path.c_str(), Log::ENTRY_INFO, false)->log(Log::ENTRY_INFO, "new");
    EXPECT_EQ(readLog(), "[INFO] new\n");
}

// A capture thread and the application log at the same time: each entry arrives whole, on a line of
// its own (and ThreadSanitizer sees the entries' bookkeeping taken one at a time).
TEST_F(LogTest, EntriesFromTwoThreadsArriveWholeOnLinesOfTheirOwn)
{
    Log* log = Log::create(m_path.c_str(), Log::ENTRY_INFO, false);
    constexpr int ENTRIES = 200;
    // ENTRIES is a constexpr whose value alone is used, so the lambda needs to capture nothing but
    // the log.
    auto write = [log](char name)
    {
        for (int i = 0; i < ENTRIES; ++i)
            log->log(Log::ENTRY_INFO, "%c %d of a thread", name, i);
    };
    std::thread first(write, 'a');
    std::thread second(write, 'b');
    // Both threads must have ended before the file is read, or entries could still be missing from
    // it.
    first.join();
    second.join();
    std::istringstream lines(readLog());
    std::string line;
    // The next index expected from thread a and from thread b. The threads may interleave in any
    // order, but within one thread the indexes must run 0, 1, 2 and so on.
    int next[2] = {0, 0};
    while (std::getline(lines, line))
    {
        char name = 0;
        int index = -1;
        char rest[32] = {};
        // The width 31 leaves room for the terminator in rest. Fewer than three conversions means
        // a torn or mixed line.
        ASSERT_EQ(std::sscanf(line.c_str(), "[INFO] %c %d %31[^\n]", &name, &index, rest), 3) << line;
        // Also keeps name - 'a' within the two elements of next.
        ASSERT_TRUE(name == 'a' || name == 'b') << line;
        EXPECT_EQ(index, next[name - 'a']++) << line;
        EXPECT_STREQ(rest, "of a thread") << line;
    }
    // The order check cannot notice entries lost at the end; the totals do.
    EXPECT_EQ(next[0], ENTRIES);
    EXPECT_EQ(next[1], ENTRIES);
}

TEST_F(LogTest, TheFirstEntryNamesTheKitsVersionWhereInformationIsWritten)
{
    Log::create(m_path.c_str(), Log::ENTRY_INFO, false)->log(Log::ENTRY_WARNING, "next");
    // Read with readTextFile because readLog would leave out the very entry under test.
    EXPECT_EQ(test::readTextFile(m_path), "[INFO] Holvek SDK " + std::string(holvek::version()) + "\n[WARN] next\n");
    Log::close();
    // A log that drops information entries drops this one too.
    Log::create(m_path.c_str(), Log::ENTRY_WARNING, false);
    EXPECT_EQ(test::readTextFile(m_path), "");
}

TEST_F(LogTest, ExistingFileIsEmptied)
{
    ASSERT_TRUE(test::writeFile(m_path, "an old run\n"));
    Log::create(m_path.c_str(), Log::ENTRY_INFO, false);
    EXPECT_EQ(readLog(), "");
}

TEST_F(LogTest, MissingFoldersAreCreated)
{
    std::string path = m_folder.file("logs/2024/run/app.log");
    Log* log = Log::create(path.c_str(), Log::ENTRY_INFO, false);
    EXPECT_GT(log->log(Log::ENTRY_INFO, "deep"), 0);
    EXPECT_EQ(test::readLogEntries(path), "[INFO] deep\n");
}

TEST_F(LogTest, DoubledSeparatorsStillNameTheFolder)
{
    // Cutting the name at its last separator leaves a folder part that itself ends in a separator,
    // and that must still create "logs". The entry is then looked up by the path with single
    // separators.
    std::string path = m_folder.path() + "//logs//app.log";
    Log* log = Log::create(path.c_str(), Log::ENTRY_INFO, false);
    EXPECT_GT(log->log(Log::ENTRY_INFO, "doubled"), 0);
    EXPECT_EQ(test::readLogEntries(m_folder.file("logs/app.log")), "[INFO] doubled\n");
}

// A file that cannot be written leaves a log whose every entry returns 0.
void expectSilentLog(const std::string& path)
{
    Log* log = Log::create(path.c_str(), Log::ENTRY_INFO, false);
    // A fatal assertion leaves only this helper, which is why the callers wrap it in
    // ASSERT_NO_FATAL_FAILURE. The log must exist even when its file does not, so that code
    // holding it can go on logging.
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(Log::get(), log);
    EXPECT_EQ(log->log(Log::ENTRY_ERROR, "error"), 0);
    EXPECT_EQ(log->log(Log::ENTRY_WARNING, "warning %d", 2), 0);
    // Longer than the 8191 character limit, so the cut is also taken on a log without a usable
    // file.
    EXPECT_EQ(log->log(Log::ENTRY_INFO, "%s", std::string(20000, 'i').c_str()), 0);
}

TEST_F(LogTest, PathThroughAFileGivesASilentLog)
{
    std::string plain = m_folder.file("plain.txt");
    ASSERT_TRUE(test::writeFile(plain, "not a folder"));
    // The folder "sub" cannot be created below a regular file, and the attempt must not harm that
    // file, as the last check confirms.
    ASSERT_NO_FATAL_FAILURE(expectSilentLog(plain + "/sub/app.log"));
    EXPECT_EQ(test::readFile(plain), "not a folder");
}

TEST_F(LogTest, FileNamingAFolderGivesASilentLog)
{
    ASSERT_NO_FATAL_FAILURE(expectSilentLog(m_folder.path()));
}

TEST_F(LogTest, FullDiskGivesASilentLog)
{
    // This device can be opened and fails on writing, so the failure shows up later than in the
    // tests where the path itself is unusable.
    if (!test::exists("/dev/full"))
        GTEST_SKIP() << "no device that reports a full disk on this platform";
    ASSERT_NO_FATAL_FAILURE(expectSilentLog("/dev/full"));
}

TEST_F(LogTest, FolderWithoutWritePermissionGivesASilentLog)
{
    namespace fs = std::filesystem;
    std::string locked = m_folder.file("locked");
    fs::create_directory(locked);
    // Reading and entering stay allowed, creating a file inside does not.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    if (test::writeFile(locked + "/probe", "x"))
    {
        // Permissions do not stop this user (root, as on CI, or a platform without folder
        // permissions). A regular file where the folder should be stops everyone.
        fs::permissions(locked, fs::perms::owner_all);
        // Takes the probe file along with the folder; the name has to be free before a regular
        // file can use it.
        fs::remove_all(locked);
        ASSERT_TRUE(test::writeFile(locked, "not a folder"));
    }
    ASSERT_NO_FATAL_FAILURE(expectSilentLog(locked + "/app.log"));
    // In the fallback above, locked is a file and has no permissions to give back.
    if (fs::is_directory(locked))
        fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(LogTest, NullFileNameGivesASilentLog)
{
    Log* log = Log::create(nullptr, Log::ENTRY_INFO, false);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->log(Log::ENTRY_ERROR, "nowhere"), 0);
}

// The settings file of a user whose profile is a temporary folder, so that nothing outside it is
// read or written.
class LogDirectory : public LogTest
{
protected:
    void SetUp() override
    {
        // These have to be set before a test calls create, which looks up the settings through
        // them.
        m_environment.set("UserProfile", m_folder.file("user"));
        m_environment.set("AllUsersProfile", m_folder.file("shared"));
        m_environment.set("XDG_STATE_HOME", m_folder.file("state"));
    }

    std::string writeSettings(const std::string& logDirectory)
    {
        std::string settingsFolder = m_folder.file("user/Holvek");
        std::string settingsFile = m_folder.file("user/Holvek/Settings.xml");
        std::string text =
            test::SettingsXml().attribute("log_dir", logDirectory).attribute("calibration_file", "c").text();
        // A function that returns a value cannot use gtest's fatal assertions, so failures here
        // are recorded and the test goes on.
        EXPECT_TRUE(platform::createDirectories(settingsFolder));
        EXPECT_TRUE(test::writeFile(settingsFile, text));
        return settingsFile;
    }

    test::ScopedEnvironment m_environment;
    // A string rather than a character, so that "run" + SEPARATOR joins text; adding a char to a
    // literal would move the pointer instead.
    const std::string SEPARATOR = std::string(1, platform::pathSeparator());
};

TEST_F(LogDirectory, SettingsDirectoryIsPutInFrontOfTheName)
{
    // The trailing separator belongs to the setting, since create adds none between directory and
    // name.
    std::string settingsFile = writeSettings(m_folder.file("from-settings") + SEPARATOR);
    std::string settingsText = test::readFile(settingsFile);
    std::string name = "run" + SEPARATOR + "app.log";
    Log* log = Log::create(name.c_str(), Log::ENTRY_INFO, true);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->log(Log::ENTRY_INFO, "here"), 12);
    EXPECT_EQ(test::readLogEntries(m_folder.file("from-settings/run/app.log")), "[INFO] here\n");
    // The settings document was only read.
    EXPECT_EQ(test::readFile(settingsFile), settingsText);
}

TEST_F(LogDirectory, DirectoryAndNameAreJoinedAsTheyAre)
{
    writeSettings(m_folder.file("logs"));
    // "logs" and "app.log" become "logsapp.log" beside the folder the setting seems to name. A
    // directory meant as a folder must therefore end in a separator.
    Log::create("app.log", Log::ENTRY_INFO, true)->log(Log::ENTRY_INFO, "joined");
    EXPECT_EQ(test::readLogEntries(m_folder.file("logsapp.log")), "[INFO] joined\n");
}

TEST_F(LogDirectory, WithoutSettingsFileTheDefaultDirectoryIsUsed)
{
    std::string directory = platform::defaultLogDirectory();
    // rfind with position 0 is a test for a prefix. A default directory outside the temporary
    // folder is left alone, as the test would otherwise write into the real system.
    if (directory.rfind(m_folder.path(), 0) != 0)
        GTEST_SKIP() << "the default log folder is a fixed system folder here (" << directory << ")";
    Log::create("app.log", Log::ENTRY_INFO, true)->log(Log::ENTRY_INFO, "default");
    EXPECT_EQ(test::readLogEntries(directory + "app.log"), "[INFO] default\n");
    // Reading the settings created no settings file.
    EXPECT_FALSE(test::exists(m_folder.file("user/Holvek/Settings.xml")));
}

#if defined(_WIN32)
const bool MESSAGE_BOX_IS_MODAL = true;
#else
const bool MESSAGE_BOX_IS_MODAL = false;
#endif

class LogMessageBox : public LogTest
{
protected:
    void SetUp() override
    {
        // Checked at run time, so the tests of this fixture are compiled on every platform.
        if (MESSAGE_BOX_IS_MODAL)
            GTEST_SKIP() << "the message box is modal here and would wait for a click";
    }

    // What the error box shows, here the line the platform writes to standard error.
    template <typename Action> std::string shown(Action action)
    {
        // gtest allows one capture of standard error at a time, so calls of shown must not be
        // nested.
        testing::internal::CaptureStderr();
        action();
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(LogMessageBox, ShowsErrorEntriesOnlyWhenSwitchedOn)
{
    Log* log = Log::create(m_path.c_str(), Log::ENTRY_INFO, false);
    EXPECT_FALSE(log->useMessageBox());
    EXPECT_EQ(shown([&] { log->log(Log::ENTRY_ERROR, "quiet"); }), "");

    log->setUseMessageBox(true);
    EXPECT_TRUE(log->useMessageBox());
    // The box gets the finished line with its arguments filled in, label and newline included,
    // behind its caption.
    EXPECT_EQ(shown([&] { log->log(Log::ENTRY_ERROR, "Tracker %d lost", 2); }), "HV Error: [ERR ] Tracker 2 lost\n");
    EXPECT_EQ(shown([&] { log->log(Log::ENTRY_WARNING, "warning"); }), "");
    EXPECT_EQ(shown([&] { log->log(Log::ENTRY_INFO, "info"); }), "");
    // The switch affects the box alone: the file holds the four entries, shown or not.
    EXPECT_EQ(readLog(), "[ERR ] quiet\n[ERR ] Tracker 2 lost\n[WARN] warning\n[INFO] info\n");
}

TEST_F(LogMessageBox, ShowsErrorEvenWhenTheFileFails)
{
    if (!test::exists("/dev/full"))
        GTEST_SKIP() << "no device that reports a full disk on this platform";
    Log* log = Log::create("/dev/full", Log::ENTRY_INFO, false);
    log->setUseMessageBox(true);
    // Starts at a value log does not return here, so the 0 below proves that the call ran and
    // reported the failed write.
    int written = -1;
    EXPECT_EQ(shown([&] { written = log->log(Log::ENTRY_ERROR, "disk full"); }), "HV Error: [ERR ] disk full\n");
    EXPECT_EQ(written, 0);
}

} // namespace
} // namespace holvek::common
