// Damaged and hostile settings files: each is refused by load() without changing anything, while
// files within the limits still load; and a declaration is kept only when a save can write it back.
#include "SettingsFiles.h"

#include "holvek/internal/Settings.h"
#include "holvek/platform/FileSystem.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace holvek::internal
{
namespace
{

using holvek::test::exists;
using holvek::test::readFile;
using holvek::test::writeFile;
using test::SettingsFile;

std::string repeated(const std::string& part, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += part;
    return text;
}

std::string nested(int depth)
{
    return "<Settings version=\"2\">" + repeated("<a>", depth) + repeated("</a>", depth) + "</Settings>";
}

struct DamageCase
{
    const char* name;
    std::function<std::string()> content;
};

// Each of these once read past the file's bytes, crashed the process or was taken for a document.
const DamageCase DAMAGE_CASES[] = {
    {"EndsOnTheLeadByteOfAnAttributeValue", [] { return std::string("<Settings version=\"\xC3"); }},
    {"EndsOnTheLeadByteOfAText", [] { return std::string("<Settings version=\"2\">\xF4"); }},
    {"LeadByteBeforeTheClosingQuote", [] { return std::string("<Settings version=\"\xE2\"/>"); }},
    // Characters cut short inside the text, the last continuation byte missing: the parser would
    // take the next markup byte for it.
    {"TwoByteCharacterCutShortInTheText", [] { return std::string("<Settings version=\"2\">\xC3</Settings>"); }},
    {"ThreeByteCharacterCutShortInAValue", [] { return std::string("<Settings version=\"\xE2\x82\"/>"); }},
    {"FourByteCharacterCutShortInAValue", [] { return std::string("<Settings version=\"\xF0\x9F\x98\"/>"); }},
    {"ByteOrderMarkInsideATag", [] { return std::string("<Settings \xEF\xBB\xBFversion=\"2\"/>"); }},
    {"NestedOneDeeperThanTheLimit", [] { return nested(64); }},
    {"NestedFiftyThousandDeep", [] { return nested(50000); }},
    // The parser reads "&#x1</a>x;" as one character reference: the end tags hide inside it.
    {"EndTagsInsideCharacterReferences",
     [] { return "<Settings>" + repeated("<a>&#x1</a>x;", 50000) + "</Settings>"; }},
    {"LargerThanAMegabyte",
     [] { return "<Settings version=\"2\"><!--" + std::string(1100000, 'x') + "--></Settings>"; }},
};

class DamagedSettingsFile : public testing::TestWithParam<DamageCase>
{
};

TEST_P(DamagedSettingsFile, IsRefusedAndChangesNothing)
{
    const std::string content = GetParam().content();
    SettingsFile file(content);
    EXPECT_FALSE(file.loaded());
    EXPECT_STREQ(file.settings().getVersion(), "Unknown");
    EXPECT_EQ(readFile(file.path()), content);
    EXPECT_FALSE(exists(file.folder("user")));
    EXPECT_FALSE(exists(file.folder("all")));
}

INSTANTIATE_TEST_SUITE_P(Settings, DamagedSettingsFile, testing::ValuesIn(DAMAGE_CASES), holvek::test::CaseName());

TEST(SettingsWithinLimits, NestingUpToTheLimitAndCompleteMultiByteCharactersLoad)
{
    SettingsFile deep(nested(63));
    EXPECT_TRUE(deep.loaded());
    EXPECT_STREQ(deep.settings().getVersion(), "2");
    // Two-, three- and four-byte characters, one at the very end of a value.
    SettingsFile text(
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Settings version=\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"/>");
    EXPECT_TRUE(text.loaded());
    EXPECT_STREQ(text.settings().getVersion(), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

// A settings file name that is no regular file: read from, a FIFO would block until a writer came,
// a device would give endless bytes.
std::string deviceName()
{
#ifdef _WIN32
    return "NUL";
#else
    return "/dev/zero";
#endif
}

TEST(SettingsNotARegularFile, AFolderOrADeviceIsRefusedWithoutReading)
{
    holvek::test::TemporaryFolder folder;
    ASSERT_TRUE(platform::createDirectories(folder.file("Settings.xml")));
    holvek::test::ScopedEnvironment environment;
    environment.set("UserProfile", folder.file("user"));
    environment.set("AllUsersProfile", folder.file("all"));
    Settings inFolder(folder.file("Settings.xml").c_str());
    EXPECT_FALSE(inFolder.load());
    Settings device(deviceName().c_str());
    EXPECT_FALSE(device.load());
#ifndef _WIN32
    std::string fifo = folder.file("fifo.xml");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Settings pipe(fifo.c_str());
    EXPECT_FALSE(pipe.load());
#endif
}

// The declaration is written back as it was read, without escaping.
struct DeclarationCase
{
    const char* name;
    const char* file;
    const char* savedDeclaration; // empty: the saved file has none
};

const DeclarationCase DECLARATION_CASES[] = {
    {"QuoteInTheEncoding", "<?xml encoding='\"><S#' ?><Settings version=\"2\"/>", ""},
    {"MarkupInTheVersion", "<?xml version='1.0\"?><x' encoding=\"utf-8\"?><Settings version=\"2\"/>", ""},
    {"SecondDeclarationDropped",
     "<?xml version=\"1.0\" encoding=\"utf-8\" ?><?xml version='\"'?><Settings version=\"2\"/>",
     "<?xml version=\"1.0\" encoding=\"utf-8\" ?>"},
    {"WellFormedKept", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\" ?><Settings version=\"2\"/>",
     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\" ?>"},
};

class LoadedDeclaration : public testing::TestWithParam<DeclarationCase>
{
};

TEST_P(LoadedDeclaration, ASaveLoadsBackAndASecondSaveGivesTheSameBytes)
{
    SettingsFile file(GetParam().file);
    ASSERT_TRUE(file.loaded());
    ASSERT_TRUE(file.settings().save());
    std::string first = file.text();
    EXPECT_EQ(first.compare(0, std::strlen(GetParam().savedDeclaration), GetParam().savedDeclaration), 0) << first;
    if (!*GetParam().savedDeclaration)
    {
        EXPECT_EQ(first.find("<?xml"), std::string::npos) << first;
    }
    file.reload();
    ASSERT_TRUE(file.loaded()) << first;
    EXPECT_STREQ(file.settings().getVersion(), "2");
    ASSERT_TRUE(file.settings().save());
    EXPECT_EQ(file.text(), first);
}

INSTANTIATE_TEST_SUITE_P(Settings, LoadedDeclaration, testing::ValuesIn(DECLARATION_CASES), holvek::test::CaseName());

TEST(SettingsSaveCheck, AValueThatWouldNotLoadBackFailsTheSaveAndKeepsTheFile)
{
    SettingsFile file(test::settingsXml(""));
    ASSERT_TRUE(file.loaded());
    const std::string before = readFile(file.path());
    // A lead byte with nothing after it: the saved file would read past its own closing quote.
    file.settings().setVersion("\xC3");
    EXPECT_FALSE(file.settings().save());
    EXPECT_TRUE(file.settings().isDirty());
    EXPECT_EQ(readFile(file.path()), before);
    file.settings().setVersion("3");
    EXPECT_TRUE(file.settings().save());
}

} // namespace
} // namespace holvek::internal
