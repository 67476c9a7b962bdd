/*
 * Checks how a Settings chooses its file: a name set from code comes first, then the environment
 * variable, then the search through the user and machine-wide profiles. The name from code is
 * static state shared by the whole process, so the fixture clears it before and after each test.
 * The files carry different version strings, which lets getVersion() tell which one was read.
 * Names have to be in place before Settings(true) is built, because its constructor loads.
 */
#include "holvek/internal/Settings.h"
#include "holvek/platform/FileSystem.h"
#include "holvek/test/CaseName.h"
#include "holvek/test/FileText.h"
#include "holvek/test/ScopedEnvironment.h"
#include "holvek/test/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

// The settings file a process names for itself (from code, or "HOLVEK_SETTINGS"), and the list of
// files a load tried, on real files in real profile folders.

namespace holvek::internal
{
namespace
{

std::string settingsWithVersion(const char* version)
{
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Settings version=\"") + version +
           "\"></Settings>\n";
}

// A per-user and a machine-wide profile, each with a file of its own version, and two more
// files ("code.xml", "environment.xml") that the process can name.
class ProcessFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_environment.set("UserProfile", m_folder.file("user"));
        m_environment.set("AllUsersProfile", m_folder.file("all"));
        // The variable may be set where the tests run; left alone, it would keep the profile
        // search from being reached.
        m_environment.unset("HOLVEK_SETTINGS");
        Settings::setProcessFile(nullptr);
        // No machine-wide file is written here; the tests that need one add it themselves.
        write(userFile(), settingsWithVersion("user"));
        write(codeFile(), settingsWithVersion("code"));
        write(environmentFile(), settingsWithVersion("environment"));
    }
    // A name left set would outlive the fixture and decide which file the next test in this
    // process reads.
    void TearDown() override { Settings::setProcessFile(nullptr); }

    void write(const std::string& path, const std::string& text)
    {
        // For "code.xml" the parent is the temporary folder itself, so createDirectories() has to
        // return true for a folder that already exists.
        ASSERT_TRUE(platform::createDirectories(path.substr(0, path.find_last_of("/\\"))));
        ASSERT_TRUE(test::writeFile(path, text));
    }

    std::string userFile() const { return m_folder.file("user/Holvek/Settings.xml"); }
    std::string machineFile() const { return m_folder.file("all/Holvek/Settings.xml"); }
    std::string codeFile() const { return m_folder.file("code.xml"); }
    std::string environmentFile() const { return m_folder.file("environment.xml"); }

    test::TemporaryFolder m_folder;
    test::ScopedEnvironment m_environment;
};

// Which file a Settings(true) reads when code, the environment, both or neither name one.
struct ChoiceCase
{
    const char* name;
    bool fromCode;
    bool fromEnvironment;
    const char* version; // of the file read
    bool named;
};

const ChoiceCase CHOICE_CASES[] = {
    {"neither_searches_the_profiles", false, false, "user", false},
    {"code", true, false, "code", true},
    {"environment", false, true, "environment", true},
    {"code_before_environment", true, true, "code", true},
};

// ProcessFileTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ProcessFileChoice : public ProcessFileTest, public testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(ProcessFileChoice, ReadsThatFileAloneAndSavesBackToIt)
{
    const ChoiceCase& c = GetParam();
    if (c.fromCode)
        Settings::setProcessFile(codeFile().c_str());
    if (c.fromEnvironment)
        m_environment.set("HOLVEK_SETTINGS", environmentFile());
    // Follows the same precedence as the code under test: with both flags set, fromCode decides
    // and codeFile() is expected.
    const std::string expected = c.named ? (c.fromCode ? codeFile() : environmentFile()) : userFile();

    Settings settings(true);
    EXPECT_STREQ(settings.getVersion(), c.version);
    EXPECT_EQ(settings.readsNamedFile(), c.named);
    EXPECT_EQ(settings.getLoadedFilePath(), expected);
    // One entry in every case: the search stops at the user file because it loads, and a named
    // file is the only one tried.
    ASSERT_EQ(settings.getNumFilesTried(), 1u);
    EXPECT_EQ(settings.getFileTriedPath(0), expected);

    ASSERT_TRUE(settings.setVersion("saved"));
    ASSERT_TRUE(settings.save());
    EXPECT_NE(test::readTextFile(expected).find("version=\"saved\""), std::string::npos);
    // Without a named file the user file is the one just saved, so it no longer holds "user".
    if (c.named)
    {
        EXPECT_NE(test::readTextFile(userFile()).find("version=\"user\""), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, ProcessFileChoice, testing::ValuesIn(CHOICE_CASES), test::CaseName());

TEST_F(ProcessFileTest, AMissingNamedFileIsTheFailureAndNoProfileIsReadOrWritten)
{
    // With only a machine-wide file left, a profile search would load it and copy it to the user
    // path. The version and the last check below would both reveal that.
    ASSERT_TRUE(platform::removeFile(userFile()));
    write(machineFile(), settingsWithVersion("machine"));
    const std::string missing = m_folder.file("missing.xml");
    Settings::setProcessFile(missing.c_str());
    std::string named;
    ASSERT_TRUE(Settings::getProcessFile(named));
    EXPECT_EQ(named, missing);

    Settings settings(true);
    EXPECT_TRUE(settings.readsNamedFile());
    EXPECT_STREQ(settings.getVersion(), "Unknown");
    EXPECT_EQ(settings.getLoadFailure(), Settings::LOAD_FAILURE_NOT_FOUND);
    EXPECT_EQ(settings.getLoadFailurePath(), missing);
    EXPECT_STREQ(settings.getLoadedFilePath(), "");
    ASSERT_EQ(settings.getNumFilesTried(), 1u);
    EXPECT_EQ(settings.getFileTriedFailure(0), Settings::LOAD_FAILURE_NOT_FOUND);
    // The machine-wide file was not copied into the profile.
    EXPECT_FALSE(test::exists(userFile()));
}

TEST_F(ProcessFileTest, ForgettingTheNameFromCodeFallsBackToTheEnvironmentThenTheSearch)
{
    m_environment.set("HOLVEK_SETTINGS", environmentFile());
    Settings::setProcessFile(codeFile().c_str());
    // An empty name clears the one from code, just as nullptr does in SetUp().
    Settings::setProcessFile("");
    // The temporary lives to the end of the statement, so the returned text is still valid while
    // it is compared.
    EXPECT_STREQ(Settings(true).getVersion(), "environment");
    // A variable set to an empty value counts as naming no file.
    m_environment.set("HOLVEK_SETTINGS", "");
    // A marker value, to show that getProcessFile() leaves its argument alone when it returns
    // false.
    std::string named = "unchanged";
    EXPECT_FALSE(Settings::getProcessFile(named));
    EXPECT_EQ(named, "unchanged");
    EXPECT_STREQ(Settings(true).getVersion(), "user");
}

TEST_F(ProcessFileTest, TheSearchListsEveryFileItTriedWithWhyItDidNotLoad)
{
    // The missing end tag makes this file malformed, and the search goes on to the next one.
    write(userFile(), "<Settings version=\"broken\">");
    write(machineFile(), settingsWithVersion("machine"));
    Settings settings(true);
    EXPECT_STREQ(settings.getVersion(), "machine");
    // Read from the machine-wide file, even though later saves go to its per-user copy.
    EXPECT_EQ(settings.getLoadedFilePath(), machineFile());
    ASSERT_EQ(settings.getNumFilesTried(), 2u);
    EXPECT_EQ(settings.getFileTriedPath(0), userFile());
    EXPECT_EQ(settings.getFileTriedFailure(0), Settings::LOAD_FAILURE_MALFORMED);
    EXPECT_STRNE(settings.getFileTriedReason(0), "");
    EXPECT_EQ(settings.getFileTriedPath(1), machineFile());
    EXPECT_EQ(settings.getFileTriedFailure(1), Settings::LOAD_FAILURE_NONE);
    EXPECT_STREQ(settings.getFileTriedReason(1), "");
    // With two entries, index 2 is past the end and gives null, unlike the empty reason of a file
    // that loaded.
    EXPECT_EQ(settings.getFileTriedPath(2), nullptr);
    EXPECT_EQ(settings.getFileTriedReason(2), nullptr);
}

} // namespace
} // namespace holvek::internal
