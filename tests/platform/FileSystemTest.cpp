/*
 * Exercises the file system functions on a real disk, each of those tests in a temporary folder of
 * its own, so none depends on what another left behind. Files are prepared under ASSERT, so a
 * failed setup ends the test instead of passing for a result. The last two tests work on path text
 * alone and build what they expect from pathSeparator(), which keeps them valid on either
 * platform.
 */
#include "holvek/platform/FileSystem.h"
#include "holvek/test/FileText.h"
#include "holvek/test/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

namespace holvek::platform
{
namespace
{

TEST(FileSystem, CreatesEveryMissingParentAndAcceptsAnExistingFolder)
{
    test::TemporaryFolder folder;
    std::string deep = folder.file("a/b/c");
    EXPECT_TRUE(createDirectories(deep));
    EXPECT_TRUE(pathExists(deep));
    EXPECT_TRUE(createDirectories(deep));
}

TEST(FileSystem, FolderCreationThroughAFileFails)
{
    test::TemporaryFolder folder;
    ASSERT_TRUE(test::writeFile(folder.file("plain"), "x"));
    EXPECT_FALSE(createDirectories(folder.file("plain/below")));
}

TEST(FileSystem, ASharedFileIsCutBackToTheLengthItHadOnDisk)
{
    test::TemporaryFolder folder;
    const std::string path = folder.file("shared.txt");
    std::FILE* file = openSharedFileForWriting(path.c_str());
    ASSERT_NE(file, nullptr);
    const char kept[] = "one\n";
    std::fputs(kept, file);
    // Without the flush the text could still sit in the stream's buffer, and file_size would not
    // count it.
    std::fflush(file);
    // The NUL is left out of the count, so 4 characters were written from offset 0.
    const long long length = lengthAfterWrite(file, 0, sizeof kept - 1);
    // Whatever the text mode put on disk ("\r\n" for "\n" on Windows, "\n" alone on POSIX).
    EXPECT_EQ(static_cast<std::uintmax_t>(length), std::filesystem::file_size(path));
    std::fputs("two\n", file);
    // "two" has not been flushed, so the cut must also deal with text still in the stream's
    // buffer, and the next write must land at the new end.
    EXPECT_TRUE(truncateOpenFile(file, length));
    std::fputs("three\n", file);
    std::fclose(file);
    EXPECT_EQ(test::readTextFile(path), "one\nthree\n");
}

TEST(FileSystem, ReplaceFileSwapsTheContentInOneStep)
{
    test::TemporaryFolder folder;
    ASSERT_TRUE(test::writeFile(folder.file("target"), "old"));
    ASSERT_TRUE(test::writeFile(folder.file("source"), "new"));
    EXPECT_TRUE(replaceFile(folder.file("source"), folder.file("target")));
    EXPECT_EQ(test::readFile(folder.file("target")), "new");
    EXPECT_FALSE(pathExists(folder.file("source")));
}

TEST(FileSystem, RemoveFileRemovesFilesOnlyNotFolders)
{
    test::TemporaryFolder folder;
    ASSERT_TRUE(test::writeFile(folder.file("plain"), "x"));
    ASSERT_TRUE(createDirectories(folder.file("empty")));
    EXPECT_TRUE(removeFile(folder.file("plain")));
    EXPECT_FALSE(pathExists(folder.file("plain")));
    // The folder is empty on purpose: being non-empty cannot be the reason for the refusal.
    EXPECT_FALSE(removeFile(folder.file("empty")));
    EXPECT_TRUE(pathExists(folder.file("empty")));
    EXPECT_FALSE(removeFile(folder.file("missing")));
}

TEST(FileSystem, OnlyAnOrdinaryFileIsARegularFile)
{
    test::TemporaryFolder folder;
    ASSERT_TRUE(test::writeFile(folder.file("plain"), "x"));
    ASSERT_TRUE(test::writeFile(folder.file("empty-file"), ""));
    ASSERT_TRUE(createDirectories(folder.file("folder")));
    EXPECT_TRUE(isRegularFile(folder.file("plain")));
    EXPECT_TRUE(isRegularFile(folder.file("empty-file")));
    EXPECT_FALSE(isRegularFile(folder.file("folder")));
    EXPECT_FALSE(isRegularFile(folder.file("missing")));
}

TEST(FileSystem, CanonicalisationResolvesDotDotAgainstThePrecedingPart)
{
    std::string sep(1, pathSeparator());
    std::string out;
    // The ".." cancels "app.log", a file that the test never creates.
    ASSERT_TRUE(canonicalizePath(sep + "logs" + sep + "app.log" + sep + "..", out));
    EXPECT_EQ(out, sep + "logs");
}

TEST(FileSystem, NormalisingCollapsesDoubledSeparators)
{
    std::string sep(1, pathSeparator());
    // In the literal, "\\\\" is two backslashes; both doubled pairs shrink to one separator and
    // the single slash is converted too.
    EXPECT_EQ(normalizeSeparators("a//b\\\\c/d"), "a" + sep + "b" + sep + "c" + sep + "d");
}

} // namespace
} // namespace holvek::platform
