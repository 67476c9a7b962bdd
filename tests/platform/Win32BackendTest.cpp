// Behaviour of the Win32 backend that has no POSIX counterpart: Windows path rules, the registry's
// system-account profile and the system's error texts. Built for Windows only.
#include "holvek/platform/Clock.h"
#include "holvek/platform/Environment.h"
#include "holvek/platform/FileSystem.h"
#include "holvek/platform/Library.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace holvek::platform
{
namespace
{

struct CanonicalCase
{
    const char* name;
    const char* path;
    const char* canonical;
};

// The log finds its folder by canonicalising "<file>\..": the cases where that climbs to the root
// are those that wine's own canonicalisation cannot answer.
const CanonicalCase CANONICAL_CASES[] = {
    {"log_folder", "c:\\Holvek\\logs\\app.log\\..", "c:\\Holvek\\logs"},
    {"rooted_log_folder", "\\logs\\app.log\\..", "\\logs"},
    {"dot_dropped", "x\\.\\y", "x\\y"},
    {"drive_root_is_not_left", "c:\\a\\b\\..\\..\\..", "c:\\"},
    {"server_share", "\\\\server\\share\\..", "\\\\server"},
    {"relative_file_folder", "app.log\\..", "\\"},
    {"root_is_not_left", "\\..", "\\"},
    {"all_parts_cancelled", "\\a\\b\\..\\..", "\\"},
    {"dots_only", "..\\..", "\\"},
};

class Win32Canonicalization : public testing::TestWithParam<CanonicalCase>
{
};

TEST_P(Win32Canonicalization, ResolvesDotsAsWindowsDoes)
{
    std::string out = "unset";
    ASSERT_TRUE(canonicalizePath(GetParam().path, out));
    EXPECT_EQ(out, GetParam().canonical);
}

INSTANTIATE_TEST_SUITE_P(Paths, Win32Canonicalization, testing::ValuesIn(CANONICAL_CASES), holvek::test::CaseName());

TEST(Win32FileSystem, PathsBeyondTheWindowsLimitAreRefused)
{
    std::string out = "kept";
    EXPECT_FALSE(canonicalizePath("c:\\" + std::string(300, 'a') + "\\..", out));
    EXPECT_EQ(out, "kept");
}

TEST(Win32Environment, SystemAccountProfileIsReadExpanded)
{
    std::string profile;
    if (!getSystemAccountProfilePath(profile))
        GTEST_SKIP() << "the registry lists no profile for the system account (S-1-5-18)";
    // The registry holds "%systemroot%\system32\config\systemprofile": a full path once expanded.
    EXPECT_EQ(profile.find('%'), std::string::npos) << profile;
    ASSERT_GE(profile.size(), 3u);
    EXPECT_EQ(profile.substr(1, 2), ":\\") << profile;
}

TEST(Win32Clock, SystemErrorTextsEndWithoutALineEnd)
{
    // A failed load leaves the loader's error for the thread; its text goes into log lines, which
    // add their own line end.
    ASSERT_EQ(loadLibrary("HolvekNoSuchLibrary"), nullptr);
    std::string text = lastErrorMessage();
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), '\n');
    EXPECT_NE(text.back(), '\r');
}

} // namespace
} // namespace holvek::platform
