/*
 * Checks what a Settings object reports when a load fails, or succeeds without its per-user copy.
 * Profiles points both profile variables into a temporary folder, so it has to be built before the
 * Settings under test. Two tables supply functions that put the files or folders into a bad state;
 * the parameterized tests run such a function first, then load and compare the record. The plain
 * tests cover the record before a load, after a later success, and for a file named by the caller.
 */
#include "SettingsFiles.h"

#include "holvek/internal/Settings.h"
#include "holvek/internal/UserSettings.h"
#include "holvek/platform/FileSystem.h"
#include "holvek/test/CaseName.h"
#include "holvek/test/FileText.h"
#include "holvek/test/ScopedEnvironment.h"
#include "holvek/test/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

// Why a load failed, as the kit's own settings users pass it on to the log: the kind, the file and
// the reason in words.

namespace holvek::internal
{
namespace
{

using holvek::test::writeFile;
using test::settingsXml;

// A user profile and an all-users profile in a temporary folder, both still without a file.
class Profiles
{
public:
    Profiles()
    {
        m_environment.set("UserProfile", m_folder.file("user"));
        m_environment.set("AllUsersProfile", m_folder.file("all"));
    }

    std::string userFile() const { return m_folder.file("user/Holvek/Settings.xml"); }
    std::string machineFile() const { return m_folder.file("all/Holvek/Settings.xml"); }
    const holvek::test::TemporaryFolder& folder() const { return m_folder; }
    holvek::test::ScopedEnvironment& environment() { return m_environment; }

    void write(const std::string& path, const std::string& text)
    {
        // Cuts the path at its last separator of either kind, so ".../user/Holvek/Settings.xml"
        // creates ".../user/Holvek". A failed ASSERT returns from this function only; the caller
        // has to check for it.
        ASSERT_TRUE(platform::createDirectories(path.substr(0, path.find_last_of("/\\"))));
        ASSERT_TRUE(writeFile(path, text));
    }

private:
    // Members are destroyed in reverse order, so the folder outlives the environment that points
    // into it.
    holvek::test::TemporaryFolder m_folder;
    holvek::test::ScopedEnvironment m_environment;
};

// A symbol instead of a path, because the case table is built before any temporary folder exists.
enum class Named
{
    USER_FILE,
    MACHINE_FILE
};

struct FailureCase
{
    const char* name;
    // Runs when the profile variables are set but no Settings exists yet, so it can change files
    // and variables alike.
    std::function<void(Profiles&)> prepare;
    Settings::LoadFailure failure;
    Named file;
    const char* reason;
};
// GoogleTest finds this overload by argument-dependent lookup; without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

const FailureCase FAILURE_CASES[] = {
    {"NoFileAnywhere", [](Profiles&) {}, Settings::LOAD_FAILURE_NOT_FOUND, Named::USER_FILE, "not found"},
    {"UnclosedElementInTheUserFile",
     [](Profiles& p) { p.write(p.userFile(), "<Settings version=\"1\">\n  <Hardware>\n</Settings>\n"); },
     Settings::LOAD_FAILURE_MALFORMED, Named::USER_FILE, "Error reading end tag. (row 3, column 1)"},
    {"UnclosedAttributeWithWindowsLineEnds",
     [](Profiles& p) { p.write(p.userFile(), "<Settings>\r\n  <User ipd=\"0.07 />\r\n</Settings>\r\n"); },
     Settings::LOAD_FAILURE_MALFORMED, Named::USER_FILE, "Error parsing Element. (row 2, column 9)"},
    {"EmptyUserFile", [](Profiles& p) { p.write(p.userFile(), ""); }, Settings::LOAD_FAILURE_MALFORMED,
     Named::USER_FILE, "Error document empty."},
    {"FolderWhereTheUserFileBelongs", [](Profiles& p) { ASSERT_TRUE(platform::createDirectories(p.userFile())); },
     Settings::LOAD_FAILURE_NOT_REGULAR_FILE, Named::USER_FILE, "not a regular file"},
    // A file that is there but broken tells more than the missing user file tried before it.
    {"OnlyABrokenMachineFile", [](Profiles& p) { p.write(p.machineFile(), "<Settings><Hardware></Settings>"); },
     Settings::LOAD_FAILURE_MALFORMED, Named::MACHINE_FILE, "Error reading end tag. (row 1, column 21)"},
    // Of two broken files the first one tried is named.
    {"BrokenUserAndMachineFiles",
     [](Profiles& p)
     {
         // Column 2 is the first letter of the unfinished name. The machine file would give row 1,
         // column 21, as in the case above, so the reason also tells which file was recorded.
         p.write(p.userFile(), "<Settings");
         p.write(p.machineFile(), "<Settings><Hardware></Settings>");
     },
     Settings::LOAD_FAILURE_MALFORMED, Named::USER_FILE, "Failed to read Element name (row 1, column 2)"},
    {"MachineFileThatCannotBeCopied",
     [](Profiles& p)
     {
         // This file is valid, which leaves the copy into the user profile as the step that fails.
         // The failure names the copy's destination, not this source.
         p.write(p.machineFile(), settingsXml(""));
         // The user profile lies under a regular file, so its folder cannot be made.
         ASSERT_TRUE(writeFile(p.folder().file("blocker"), "x"));
         // userFile() keeps returning the path under "user" after this, while a Settings built
         // later follows the changed variable.
         p.environment().set("UserProfile", p.folder().file("blocker/user"));
     },
     Settings::LOAD_FAILURE_NOT_COPIED, Named::USER_FILE, "the per-user copy could not be written"},
};

class SettingsLoadFailure : public testing::TestWithParam<FailureCase>
{
};

TEST_P(SettingsLoadFailure, NamesTheFileAndTheReason)
{
    Profiles profiles;
    // An ASSERT inside prepare leaves only the lambda; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(GetParam().prepare(profiles));
    // With true the constructor loads at once, so no call to load() follows.
    Settings settings(true);
    EXPECT_EQ(settings.getLoadFailure(), GetParam().failure);
    EXPECT_STREQ(settings.getLoadFailureReason(), GetParam().reason);
    // The path becomes a std::string below, which must not be built from null.
    ASSERT_NE(settings.getFilePath(Settings::SOURCE_USER), nullptr);
    // Asked of the Settings, not of profiles, because a case may have moved the user profile after
    // profiles was built.
    const std::string expected = GetParam().file == Named::USER_FILE ? settings.getFilePath(Settings::SOURCE_USER)
                                                                     : settings.getFilePath(Settings::SOURCE_ALL_USERS);
    EXPECT_EQ(std::string(settings.getLoadFailurePath()), expected);
}

// The instantiated suite is named "Settings/SettingsLoadFailure", so the plain tests below can use
// the bare name without sharing its fixture.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsLoadFailure, testing::ValuesIn(FAILURE_CASES), holvek::test::CaseName());

TEST(SettingsLoadFailure, ALoadThatSucceedsClearsTheReason)
{
    Profiles profiles;
    Settings settings(true);
    EXPECT_EQ(settings.getLoadFailure(), Settings::LOAD_FAILURE_NOT_FOUND);
    ASSERT_NO_FATAL_FAILURE(profiles.write(profiles.userFile(), settingsXml("")));
    // The same object that failed loads again, so the checks below show a record being reset, not
    // one that was never filled.
    ASSERT_TRUE(settings.load());
    EXPECT_EQ(settings.getLoadFailure(), Settings::LOAD_FAILURE_NONE);
    // After a success both texts are empty strings, not null.
    EXPECT_STREQ(settings.getLoadFailurePath(), "");
    EXPECT_STREQ(settings.getLoadFailureReason(), "");
}

TEST(SettingsLoadFailure, NoneBeforeTheFirstLoad)
{
    Profiles profiles;
    // With false nothing is tried yet. The same empty profiles with true give
    // LOAD_FAILURE_NOT_FOUND, as in the test above.
    Settings settings(false);
    EXPECT_EQ(settings.getLoadFailure(), Settings::LOAD_FAILURE_NONE);
    EXPECT_STREQ(settings.getLoadFailureReason(), "");
}

TEST(SettingsLoadFailure, AFileSourceThatIsMissingIsNamedWhenNothingElseLoads)
{
    Profiles profiles;
    const std::string own = profiles.folder().file("own.xml");
    // Both profiles are empty too, so there is nothing to fall back on, and the record names this
    // file rather than a profile file.
    Settings settings(own.c_str());
    EXPECT_FALSE(settings.load());
    EXPECT_EQ(settings.getLoadFailure(), Settings::LOAD_FAILURE_NOT_FOUND);
    EXPECT_EQ(std::string(settings.getLoadFailurePath()), own);
}

// A profile where the per-user copy of the machine-wide file cannot be written: one outcome, the
// machine-wide values read and used by the root and the sections alike, the copy that could not be
// made on record (and saves failing, the machine-wide file untouched).
struct ReadOnlyProfileCase
{
    const char* name;
    // Called once the machine-wide file is in place. It may skip, so the caller has to look for
    // that afterwards.
    std::function<void(Profiles&)> makeReadOnly;
};

const ReadOnlyProfileCase READ_ONLY_PROFILE_CASES[] = {
    {"UserProfileUnderARegularFile",
     [](Profiles& p)
     {
         // No folder can be made below a regular file, whoever runs the test, so this case needs
         // no skip.
         ASSERT_TRUE(writeFile(p.folder().file("blocker"), "x"));
         p.environment().set("UserProfile", p.folder().file("blocker/user"));
     }},
    {"UserFolderWithoutWritePermission",
     [](Profiles& p)
     {
#ifdef _WIN32
         (void)p;
         GTEST_SKIP() << "a folder's read-only attribute does not stop Windows from creating files in it";
#else
         if (geteuid() == 0)
             GTEST_SKIP() << "permissions do not stop root";
         // The folder has to exist before its mode can change; 0555 still allows listing and
         // entering it, but not creating files in it.
         ASSERT_TRUE(platform::createDirectories(p.folder().file("user/Holvek")));
         ASSERT_EQ(chmod(p.folder().file("user/Holvek").c_str(), 0555), 0);
#endif
     }},
};

class ReadOnlyProfile : public testing::TestWithParam<ReadOnlyProfileCase>
{
};

TEST_P(ReadOnlyProfile, UsesTheMachineWideValuesAndRecordsTheCopyThatFailed)
{
    Profiles profiles;
    // The version and log_dir sit on the root and ipd in a section, so both ways of reading are
    // covered. The text is kept to compare the file byte for byte at the end.
    const std::string machine = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Settings version=\"7\" "
                                "log_dir=\"/var/log/holvek/\"><User ipd=\"0.07\"/></Settings>\n";
    ASSERT_NO_FATAL_FAILURE(profiles.write(profiles.machineFile(), machine));
    ASSERT_NO_FATAL_FAILURE(GetParam().makeReadOnly(profiles));
    // GTEST_SKIP() returns only from the lambda, and a skip is no fatal failure, so the wrapper
    // above lets it pass.
    if (testing::Test::IsSkipped())
        return;
    Settings settings(false);
    EXPECT_TRUE(settings.load());
    EXPECT_STREQ(settings.getVersion(), "7");
    EXPECT_STREQ(settings.getLogFileDirectory(), "/var/log/holvek/");
    auto* user = static_cast<UserSettings*>(settings.getSettings(SettingsBase::TYPE_USER));
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->getIpd(), 0.07f);
    EXPECT_FALSE(settings.foundUnreadableFile());
    // A failure on record beside a load() that returned true: a value other than LOAD_FAILURE_NONE
    // does not mean that no settings were read.
    EXPECT_EQ(settings.getLoadFailure(), Settings::LOAD_FAILURE_NOT_COPIED);
    EXPECT_EQ(std::string(settings.getLoadFailurePath()), settings.getFilePath(Settings::SOURCE_USER));
    EXPECT_STREQ(settings.getLoadFailureReason(), "the per-user copy could not be written");
    // Saves go to the per-user file, which cannot be written; the machine-wide one stays as it was.
    settings.setVersion("8");
    EXPECT_FALSE(settings.save());
    EXPECT_EQ(holvek::test::readFile(profiles.machineFile()), machine);
}

INSTANTIATE_TEST_SUITE_P(Settings, ReadOnlyProfile, testing::ValuesIn(READ_ONLY_PROFILE_CASES),
                         holvek::test::CaseName());

} // namespace
} // namespace holvek::internal
