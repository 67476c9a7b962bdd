// A save killed at random moments, in another process, as a power cut or a killed application
// would stop it: the file is always the old or the new document, and the next save leaves no
// temporary file behind.
#include "SettingsFiles.h"

#include "holvek/internal/Settings.h"
#include "holvek/platform/FileSystem.h"
#include "holvek/test/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace holvek::internal
{
namespace
{

using holvek::test::exists;

#ifdef _WIN32
// Each round starts a process, which is slow under wine.
constexpr int ROUNDS = 4;
const std::string SAVE_LOOP = HOLVEK_SAVE_LOOP_NAME;
#else
constexpr int ROUNDS = 16;
const std::string SAVE_LOOP = std::string("./") + HOLVEK_SAVE_LOOP_NAME;
#endif

// The file as the kit writes it with every section, at the given version.
std::string writeEverySection(const std::string& path, const char* version)
{
    Settings settings(path.c_str());
    settings.load();
    for (int type = SettingsBase::TYPE_CALIBRATION; type <= SettingsBase::TYPE_USER; ++type)
    {
        SettingsBase* section = settings.getSettings(static_cast<SettingsBase::Type>(type));
        if (!section || !section->save())
            return std::string();
    }
    settings.setVersion(version);
    return settings.save() ? test::readText(path) : std::string();
}

std::vector<std::string> temporariesIn(const std::string& folder)
{
    std::vector<std::string> names;
    platform::listFolder(folder, names);
    std::vector<std::string> temporaries;
    for (const std::string& name : names)
    {
        if (name.compare(0, 16, "Settings.xml.tmp") == 0)
            temporaries.push_back(name);
    }
    return temporaries;
}

TEST(SettingsSaveInterrupted, EveryKillLeavesTheOldOrTheNewDocumentAndTheNextSaveNoTemporary)
{
    holvek::test::TemporaryFolder folder;
    holvek::test::ScopedEnvironment environment;
    environment.set("UserProfile", folder.file("user"));
    environment.set("AllUsersProfile", folder.file("all"));
    const std::string path = folder.file("Settings.xml");
    const std::string marker = folder.file("running");
    const std::string documentA = writeEverySection(path, "A");
    const std::string documentB = writeEverySection(path, "B");
    const std::string start = writeEverySection(path, "0");
    ASSERT_FALSE(start.empty());

    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delay(0, 20000);
    for (int round = 0; round < ROUNDS; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        platform::removeFile(marker);
        holvek::test::ChildProcess loop(SAVE_LOOP, {path, marker});
        ASSERT_TRUE(loop.started());
        // A loop that fails before its first save never writes the marker: the CTest time-out ends it.
        while (!exists(marker))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        loop.kill();

        std::string text = test::readText(path);
        EXPECT_TRUE(text == documentA || text == documentB || text == start) << text;
        Settings settings(path.c_str());
        ASSERT_TRUE(settings.load());
        settings.setVersion("0");
        ASSERT_TRUE(settings.save());
        EXPECT_EQ(test::readText(path), start);
        EXPECT_EQ(temporariesIn(folder.path()), std::vector<std::string>());
    }
}

} // namespace
} // namespace holvek::internal
