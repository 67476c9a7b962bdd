// Reading a whole file without being held up by what is not a file, listing a folder, and telling
// a running process from an ended one.
#include "holvek/platform/FileSystem.h"
#include "holvek/platform/Process.h"

#include "holvek/test/FileText.h"
#include "holvek/test/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace holvek::platform
{
namespace
{

TEST(ReadRegularFile, SaysWhyAFileWasNotRead)
{
    holvek::test::TemporaryFolder folder;
    const std::string bytes("a\r\nb\0c", 6);
    ASSERT_TRUE(holvek::test::writeFile(folder.file("file"), bytes));
    ASSERT_TRUE(createDirectories(folder.file("folder")));

    std::string text = "stale";
    EXPECT_EQ(readRegularFile(folder.file("file"), 6, text), READ_OK);
    EXPECT_EQ(text, bytes) << "binary: nothing translated, nothing cut at a NUL";
    EXPECT_EQ(readRegularFile(folder.file("file"), 5, text), READ_TOO_LARGE);
    EXPECT_EQ(text, "");
    EXPECT_EQ(readRegularFile(folder.file("missing"), 100, text), READ_NOT_FOUND);
    EXPECT_EQ(readRegularFile(folder.file("missing/below"), 100, text), READ_NOT_FOUND);
    EXPECT_EQ(readRegularFile(folder.file("folder"), 100, text), READ_NOT_REGULAR);
    EXPECT_TRUE(isRegularFile(folder.file("file")));
    EXPECT_FALSE(isRegularFile(folder.file("folder")));
    EXPECT_FALSE(isRegularFile(folder.file("missing")));
}

TEST(ListFolder, GivesTheNamesOfFilesAndFoldersWithoutDots)
{
    holvek::test::TemporaryFolder folder;
    ASSERT_TRUE(holvek::test::writeFile(folder.file("b.xml"), "b"));
    ASSERT_TRUE(createDirectories(folder.file("a")));
    std::vector<std::string> names;
    ASSERT_TRUE(listFolder(folder.path(), names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b.xml"}));
    EXPECT_FALSE(listFolder(folder.file("missing"), names));
}

TEST(ProcessIsRunning, ThisProcessRunsAndAnIdNoProcessHasDoesNot)
{
    EXPECT_TRUE(processIsRunning(currentProcessId()));
    // Linux ids stop at 2^22; Windows ids are far below this too.
    EXPECT_FALSE(processIsRunning(0x7ffffff1u));
}

} // namespace
} // namespace holvek::platform
