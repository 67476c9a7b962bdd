/*
 * Checks how PathResolver turns a specifier into a folder read from an environment variable, how
 * it joins a sub-path to that folder, and that a failed call leaves the caller's string alone. The
 * fixture gives every test the same three variables, and single tests then unset or replace one of
 * them. The tests at the end cover getCommonDllPath, which needs no resolver object and must
 * return the same pointer on repeated calls and to several threads.
 */
#include "holvek/common/PathResolver.h"

#include "holvek/platform/Environment.h"
#include "holvek/platform/FileSystem.h"
#include "holvek/test/CaseName.h"
#include "holvek/test/FileText.h"
#include "holvek/test/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace holvek::common
{
namespace
{

// A string rather than a char, because adding a char to a const char* such as c.folder would move
// the pointer instead of joining text.
const std::string SEPARATOR(1, platform::pathSeparator());

// Distinct values per variable show which one each specifier reads.
class PathResolverTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_environment.set("UserProfile", "/profiles/ann");
        m_environment.set("AllUsersProfile", "/profiles/shared");
        m_environment.set("HOLVEK_HOME", "/opt/holvek/");
    }
    test::ScopedEnvironment m_environment;
    PathResolver m_resolver;
};

struct FolderCase
{
    const char* name;
    PathResolver::PathSpecifier specifier;
    const char* folder;
};

// Two specifiers share AllUsersProfile, so their rows expect the same folder.
const FolderCase FOLDER_CASES[] = {
    {"user_profile", PathResolver::USER_PROFILE, "/profiles/ann"},
    {"all_users_profile", PathResolver::ALL_USERS_PROFILE, "/profiles/shared"},
    {"common_profile", PathResolver::COMMON_PROFILE, "/profiles/shared"},
    // The value is taken as it is: its trailing separator stays.
    {"home_directory", PathResolver::HOME_DIRECTORY, "/opt/holvek/"},
};

class ResolvedFolder : public PathResolverTest, public testing::WithParamInterface<FolderCase>
{
};

TEST_P(ResolvedFolder, FolderAndSubPathComeFromTheVariable)
{
    const FolderCase& c = GetParam();
    // Starts with text in it to show that resolve replaces the content and doesn't append to it.
    std::string path = "old";
    ASSERT_TRUE(m_resolver.resolve(c.specifier, path));
    EXPECT_EQ(path, c.folder);
    ASSERT_TRUE(m_resolver.resolve(c.specifier, "Holvek", path));
    // The separator is added even when the folder already ends in one: with '/' as separator, the
    // home directory row gives "/opt/holvek//Holvek".
    EXPECT_EQ(path, c.folder + SEPARATOR + "Holvek");
}

INSTANTIATE_TEST_SUITE_P(PathResolver, ResolvedFolder, testing::ValuesIn(FOLDER_CASES), holvek::test::CaseName());

TEST_F(PathResolverTest, SubPathIsAppendedVerbatim)
{
    std::string path;
    // An empty sub-path still brings its separator, so this result differs from that of the
    // overload without a sub-path.
    ASSERT_TRUE(m_resolver.resolve(PathResolver::USER_PROFILE, "", path));
    EXPECT_EQ(path, "/profiles/ann" + SEPARATOR);
    ASSERT_TRUE(m_resolver.resolve(PathResolver::USER_PROFILE, SEPARATOR + "a//b", path));
    EXPECT_EQ(path, "/profiles/ann" + SEPARATOR + SEPARATOR + "a//b");
}

TEST_F(PathResolverTest, FailureLeavesPathUnchanged)
{
    m_environment.unset("HOLVEK_HOME");
    std::string path = "kept";
    EXPECT_FALSE(m_resolver.resolve(PathResolver::HOME_DIRECTORY, path));
    EXPECT_FALSE(m_resolver.resolve(PathResolver::HOME_DIRECTORY, "Holvek", path));
    // Empty counts as unset (on Windows an empty variable does not exist at all).
    m_environment.set("HOLVEK_HOME", "");
    EXPECT_FALSE(m_resolver.resolve(PathResolver::HOME_DIRECTORY, path));
    for (int invalid : {-1, 4})
    {
        EXPECT_FALSE(m_resolver.resolve(static_cast<PathResolver::PathSpecifier>(invalid), path));
        EXPECT_FALSE(m_resolver.resolve(static_cast<PathResolver::PathSpecifier>(invalid), "Holvek", path));
    }
    // One comparison covers all the calls above: nothing sets path back in between, so a write by
    // one of them would still show.
    EXPECT_EQ(path, "kept");
}

TEST_F(PathResolverTest, SystemAccountKeepsItsOwnProfile)
{
    std::string systemProfile;
    if (!platform::getSystemAccountProfilePath(systemProfile))
        GTEST_SKIP() << "this platform has no system-account profile";
    m_environment.set("UserProfile", systemProfile);
    std::string path;
    ASSERT_TRUE(m_resolver.resolve(PathResolver::USER_PROFILE, path));
    EXPECT_EQ(path, systemProfile);
}

// The first test of the program that asks for the path, so that the threads race for the very first
// fill.
TEST(PathResolverModule, ThreadsShareOneFilledBuffer)
{
    const unsigned int THREADS = 4;
    // Sized before the threads start, so each writes its own element and the vector never
    // reallocates under them.
    std::vector<const char*> paths(THREADS);
    std::vector<std::thread> threads;
    for (unsigned int i = 0; i < THREADS; ++i)
        threads.emplace_back([&paths, i] { paths[i] = PathResolver::getCommonDllPath(); });
    for (std::thread& thread : threads)
        thread.join();
    for (const char* path : paths)
    {
        // Compares addresses, not text: separate buffers with equal content would fail.
        EXPECT_EQ(path, PathResolver::getCommonDllPath());
        EXPECT_STRNE(path, "");
    }
}

TEST(PathResolverModule, NamesTheCommonLibraryFile)
{
    const char* first = PathResolver::getCommonDllPath();
    EXPECT_EQ(PathResolver::getCommonDllPath(), first);
    std::string path = first;
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(test::exists(path)) << path;
    // Only part of the name is checked, since prefix and extension of a shared library differ
    // between platforms.
    std::string fileName = path.substr(path.find_last_of("/\\") + 1);
    EXPECT_NE(fileName.find("HVCommon"), std::string::npos) << path;
}

} // namespace
} // namespace holvek::common
