#include "holvek/internal/PathUtil.h"

#include "holvek/platform/FileSystem.h"
#include "holvek/test/CaseName.h"
#include "holvek/test/FileText.h"
#include "holvek/test/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace holvek::internal
{
namespace
{

const char SEPARATOR = platform::pathSeparator();

// Decides at run time, so the POSIX-only tests compile on both platforms and skip themselves on
// Windows.
bool isPosix()
{
    return SEPARATOR == '/';
}

TEST(PathUtil, SetVariablesAreUsedAsTheyAre)
{
    holvek::test::ScopedEnvironment environment;
    environment.set("UserProfile", "/profiles/ann/");
    environment.set("AllUsersProfile", "/profiles/shared");
    environment.set("HOLVEK_HOME", "/opt/holvek");
    // ALL_USERS_PROFILE and COMMON_PROFILE both read AllUsersProfile. The slash at the end of the
    // user profile must survive, as a set variable is not tidied.
    struct
    {
        PathUtil::PathSpecifier specifier;
        const char* expected;
    } cases[] = {{PathUtil::USER_PROFILE, "/profiles/ann/"},
                 {PathUtil::ALL_USERS_PROFILE, "/profiles/shared"},
                 {PathUtil::COMMON_PROFILE, "/profiles/shared"},
                 {PathUtil::HOME_DIRECTORY, "/opt/holvek"}};
    for (const auto& entry : cases)
    {
        std::string path = "before";
        EXPECT_TRUE(PathUtil::resolve(entry.specifier, path)) << entry.expected;
        EXPECT_EQ(path, entry.expected);
    }
}

TEST(PathUtil, UnresolvableFoldersFailAndKeepTheOutput)
{
    holvek::test::ScopedEnvironment environment;
    environment.unset("HOLVEK_HOME");
    std::string path = "before";
    EXPECT_FALSE(PathUtil::resolve(PathUtil::HOME_DIRECTORY, path));
    EXPECT_FALSE(PathUtil::resolve(PathUtil::HOME_DIRECTORY, "Holvek", path));
    // Values outside the four specifiers used above are refused by both overloads.
    EXPECT_FALSE(PathUtil::resolve(static_cast<PathUtil::PathSpecifier>(4), path));
    EXPECT_FALSE(PathUtil::resolve(static_cast<PathUtil::PathSpecifier>(-1), "x", path));
    // One check is enough for the four calls, since none of them may write to the string.
    EXPECT_EQ(path, "before");
}

TEST(PathUtil, SubPathIsAppendedVerbatimAfterOneSeparator)
{
    holvek::test::ScopedEnvironment environment;
    environment.set("HOLVEK_HOME", "home");
    std::string path;
    ASSERT_TRUE(PathUtil::resolve(PathUtil::HOME_DIRECTORY, "Holvek", path));
    EXPECT_EQ(path, std::string("home") + SEPARATOR + "Holvek");
    // An empty sub-path still brings the separator, so the result is "home/" on POSIX and not
    // "home".
    ASSERT_TRUE(PathUtil::resolve(PathUtil::HOME_DIRECTORY, "", path));
    EXPECT_EQ(path, std::string("home") + SEPARATOR);
    // Nothing is collapsed or converted.
    ASSERT_TRUE(PathUtil::resolve(PathUtil::HOME_DIRECTORY, std::string(1, SEPARATOR) + "a\\b/c", path));
    // With '/' as separator this is "home//a\b/c": the leading separator is kept beside the added
    // one, and the backslash stays.
    EXPECT_EQ(path, std::string("home") + SEPARATOR + SEPARATOR + "a\\b/c");
}

// Where a POSIX profile variable is unset, the XDG base folders stand in for it.
struct FallbackCase
{
    const char* name;
    PathUtil::PathSpecifier specifier;
    const char* xdgConfigHome; // null: unset
    // Null means unset here too. Otherwise it is a list separated by colons, of which the first
    // folder is used.
    const char* xdgConfigDirs;
    // The folder without the sub-path; the test itself adds "/Holvek".
    const char* expected;
};

class PosixProfileFallback : public testing::TestWithParam<FallbackCase>
{
};

TEST_P(PosixProfileFallback, UsesTheXdgFolders)
{
    if (!isPosix())
        GTEST_SKIP() << "Windows always sets its profile variables and has no stand-in folders";
    const FallbackCase& entry = GetParam();
    holvek::test::ScopedEnvironment environment;
    environment.unset("UserProfile");
    environment.unset("AllUsersProfile");
    // Set in all cases, because the user profile falls back to .config below HOME when
    // XDG_CONFIG_HOME is unset.
    environment.set("HOME", "/home/ann");
    if (entry.xdgConfigHome)
        environment.set("XDG_CONFIG_HOME", entry.xdgConfigHome);
    else
        environment.unset("XDG_CONFIG_HOME");
    if (entry.xdgConfigDirs)
        environment.set("XDG_CONFIG_DIRS", entry.xdgConfigDirs);
    else
        environment.unset("XDG_CONFIG_DIRS");
    std::string path;
    ASSERT_TRUE(PathUtil::resolve(entry.specifier, "Holvek", path));
    EXPECT_EQ(path, std::string(entry.expected) + "/Holvek");
}

// The last case sets XDG_CONFIG_HOME on purpose: the common profile must ignore the user's folder
// and still give /etc/xdg.
const FallbackCase FALLBACK_CASES[] = {
    {"UserConfigHome", PathUtil::USER_PROFILE, "/xdg/config", nullptr, "/xdg/config"},
    {"UserHomeConfig", PathUtil::USER_PROFILE, nullptr, nullptr, "/home/ann/.config"},
    {"AllUsersFirstConfigDir", PathUtil::ALL_USERS_PROFILE, nullptr, "/etc/site:/etc/other", "/etc/site"},
    {"AllUsersEtcXdg", PathUtil::ALL_USERS_PROFILE, nullptr, nullptr, "/etc/xdg"},
    {"CommonEtcXdg", PathUtil::COMMON_PROFILE, "/xdg/config", nullptr, "/etc/xdg"},
};

INSTANTIATE_TEST_SUITE_P(PathUtil, PosixProfileFallback, testing::ValuesIn(FALLBACK_CASES), holvek::test::CaseName());

TEST(PathUtil, EmptyVariableCountsAsUnset)
{
    if (!isPosix())
        GTEST_SKIP() << "Windows cannot hold an empty environment variable";
    holvek::test::ScopedEnvironment environment;
    environment.set("HOLVEK_HOME", "");
    std::string path = "before";
    // Else the settings would land at the root of the file system.
    EXPECT_FALSE(PathUtil::resolve(PathUtil::HOME_DIRECTORY, "Holvek", path));
    EXPECT_EQ(path, "before");
}

TEST(PathUtil, CurrentDllPathNamesThisLibraryAndStaysPut)
{
    const char* first = PathUtil::getCurrentDllPath();
    ASSERT_NE(first, nullptr);
    // Compares the two pointers, not their text: a later call has to return the same address, so a
    // caller may keep the first one.
    EXPECT_EQ(PathUtil::getCurrentDllPath(), first);
    std::string path = first;
    EXPECT_NE(path.find("HVInternal"), std::string::npos) << path;
    EXPECT_TRUE(holvek::test::exists(path)) << path;
}

} // namespace
} // namespace holvek::internal
