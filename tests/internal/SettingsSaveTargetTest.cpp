// Where a save writes after a failed load, what it keeps of a damaged file, and the temporary
// files that killed saves leave behind.
#include "SettingsFiles.h"

#include "holvek/internal/Settings.h"
#include "holvek/platform/FileSystem.h"
#include "holvek/platform/Process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace holvek::internal
{
namespace
{

using holvek::test::exists;
using holvek::test::readFile;
using holvek::test::writeFile;

const char* const CORRUPT = "<Settings version=\"2\"><Hardware>";

// Empty profile folders in a temporary folder; the per-user and machine-wide files inside them.
class SaveTarget : public testing::Test
{
protected:
    void SetUp() override
    {
        m_environment.set("UserProfile", m_folder.file("user"));
        m_environment.set("AllUsersProfile", m_folder.file("all"));
        m_environment.unset("HOLVEK_HOME");
        ASSERT_TRUE(platform::createDirectories(m_folder.file("user/Holvek")));
    }

    std::string userFile() const { return m_folder.file("user/Holvek/Settings.xml"); }
    std::string machineFile() const { return m_folder.file("all/Holvek/Settings.xml"); }

    holvek::test::TemporaryFolder m_folder;
    holvek::test::ScopedEnvironment m_environment;
};

TEST_F(SaveTarget, AfterACorruptUserFileTheSaveReplacesItAndKeepsTheOldAsBackup)
{
    ASSERT_TRUE(writeFile(userFile(), CORRUPT));
    ASSERT_TRUE(platform::createDirectories(m_folder.file("all/Holvek")));
    Settings settings(true);
    settings.setVersion("5");
    ASSERT_TRUE(settings.save());
    // Never the machine-wide file, which every new user's first load would copy.
    EXPECT_FALSE(exists(machineFile()));
    EXPECT_EQ(readFile(userFile() + ".bak"), CORRUPT);
    Settings again(true);
    EXPECT_STREQ(again.getVersion(), "5");
}

TEST_F(SaveTarget, AfterAMissingGivenFileTheSaveWritesThatFile)
{
    std::string path = m_folder.file("given.xml");
    Settings settings(path.c_str());
    EXPECT_FALSE(settings.load());
    settings.setVersion("6");
    ASSERT_TRUE(settings.save());
    EXPECT_FALSE(exists(userFile()));
    EXPECT_FALSE(exists(machineFile()));
    Settings again(path.c_str());
    ASSERT_TRUE(again.load());
    EXPECT_STREQ(again.getVersion(), "6");
    EXPECT_FALSE(exists(path + ".bak"));
}

TEST_F(SaveTarget, ASectionSaveOverADamagedFileKeepsItAsBackup)
{
    std::string path = m_folder.file("given.xml");
    ASSERT_TRUE(writeFile(path, CORRUPT));
    Settings settings(path.c_str());
    EXPECT_FALSE(settings.load());
    SettingsBase* user = settings.getSettings(SettingsBase::TYPE_USER);
    ASSERT_NE(user, nullptr);
    ASSERT_TRUE(user->save());
    EXPECT_EQ(readFile(path + ".bak"), CORRUPT);
    Settings again(path.c_str());
    EXPECT_TRUE(again.load());
}

std::string hex8(unsigned int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    platform::listFolder(folder, names);
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(SaveTarget, LeftTemporariesOfEndedProcessesGoWithTheNextSave)
{
    std::string path = m_folder.file("given.xml");
    ASSERT_TRUE(writeFile(path, test::settingsXml("")));
    // No process has an id this large (Linux ids stop at 2^22, Windows ones are far below).
    const std::string ended = "given.xml.tmp7ffffff1" + hex8(1);
    // One of this process: another of its threads may be writing it.
    const std::string ours = "given.xml.tmp" + hex8(platform::currentProcessId()) + hex8(12345);
    const std::string others[] = {"given.xml.tmpnotours", "other.xml.tmp7ffffff100000001", "given.xml.bak"};
    ASSERT_TRUE(writeFile(m_folder.file(ended), "half"));
    ASSERT_TRUE(writeFile(m_folder.file(ours), "half"));
    for (const std::string& other : others)
        ASSERT_TRUE(writeFile(m_folder.file(other), "half"));

    Settings settings(path.c_str());
    ASSERT_TRUE(settings.load());
    ASSERT_TRUE(settings.save());
    std::vector<std::string> expected = {"given.xml", others[2], ours, others[0], others[1], "user"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(m_folder.path()), expected);
}

} // namespace
} // namespace holvek::internal
