/*
 * Checks which file a Settings loads, what survives a failed load or save, and how its sections
 * follow the loaded document. The SettingsProfiles tests point both profile variables into a
 * temporary folder before they build a Settings, so the search for a user file and then a
 * machine-wide file stays inside that folder. The later tests work on one given file, mostly
 * through SettingsFile. Sections are fetched from a Settings by type and save into its document,
 * so a section's change and the root's values end up in the same file. The files carry values that
 * differ from the defaults, which makes a lost or leaked value show.
 */
#include "SettingsFiles.h"

#include "holvek/internal/DisplaySettings.h"
#include "holvek/internal/Settings.h"
#include "holvek/internal/UserSettings.h"
#include "holvek/platform/Environment.h"
#include "holvek/platform/FileSystem.h"
#include "holvek/test/CaseName.h"
#include "holvek/test/FileText.h"
#include "holvek/test/ScopedEnvironment.h"
#include "holvek/test/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace holvek::internal
{
namespace
{

using holvek::test::exists;
using holvek::test::readFile;
using holvek::test::writeFile;
using test::SettingsFile;
using test::settingsXml;

// A settings document whose version attribute is the given text, so that a test can tell by
// getVersion() which file was read.
std::string fileWithVersion(const std::string& version, const std::string& inner = "")
{
    // The 11 characters replaced are version="1" with its quotes. The position is searched in a
    // second, identical string; if settingsXml stopped writing that attribute, find would return
    // npos and replace would throw std::out_of_range.
    return settingsXml(inner).replace(settingsXml(inner).find("version=\"1\""), 11, "version=\"" + version + "\"");
}

// The primary id is 2 because a section that read nothing reports 1: a test that sees 2 knows the
// value came from this text.
const std::string DISPLAYS =
    "<Hardware><Displays primary_id=\"2\"><Display id=\"2\" name=\"main\"/></Displays></Hardware>";

// The names of files and folders directly inside the folder, without their paths and in no fixed
// order. The iterator throws when the folder does not exist.
std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// A user profile and an all-users profile in a temporary folder, named by the profile
// variables as the kit reads them.
class SettingsProfiles : public testing::Test
{
protected:
    // Sets the variables but creates neither profile folder, so that a test can check whether the
    // kit made one. A Settings must be built after this point to see these paths.
    SettingsProfiles()
    {
        m_environment.set("UserProfile", m_folder.file("user"));
        m_environment.set("AllUsersProfile", m_folder.file("all"));
        m_userFile = m_folder.file("user/Holvek/Settings.xml");
        m_machineFile = m_folder.file("all/Holvek/Settings.xml");
    }

    // The folder has to exist before the file can be written. A failed ASSERT here returns from
    // this helper alone; the test that called it goes on and fails at its own checks.
    void writeMachineFile(const std::string& text)
    {
        ASSERT_TRUE(platform::createDirectories(m_folder.file("all/Holvek")));
        ASSERT_TRUE(writeFile(m_machineFile, text));
    }

    void writeUserFile(const std::string& text)
    {
        ASSERT_TRUE(platform::createDirectories(m_folder.file("user/Holvek")));
        ASSERT_TRUE(writeFile(m_userFile, text));
    }

    // Declared before the environment and therefore destroyed after it: the folder still exists
    // while the environment object is torn down.
    holvek::test::TemporaryFolder m_folder;
    holvek::test::ScopedEnvironment m_environment;
    std::string m_userFile;
    std::string m_machineFile;
};

// A Settings built without arguments starts at the user source, and the common source shares the
// machine-wide path.
TEST_F(SettingsProfiles, SourcePathsComeFromTheProfiles)
{
    Settings settings;
    EXPECT_EQ(settings.getSource(), Settings::SOURCE_USER);
    // No path was given to the constructor, so the file source has none.
    EXPECT_EQ(settings.getFilePath(Settings::SOURCE_FILE), nullptr);
    // Has to stop the test on null: the next line builds a std::string from the pointer, which is
    // undefined for a null one.
    ASSERT_NE(settings.getFilePath(Settings::SOURCE_USER), nullptr);
    EXPECT_EQ(std::string(settings.getFilePath(Settings::SOURCE_USER)), m_userFile);
    EXPECT_EQ(std::string(settings.getFilePath(Settings::SOURCE_ALL_USERS)), m_machineFile);
    EXPECT_EQ(std::string(settings.getFilePath(Settings::SOURCE_COMMON)), m_machineFile);
    EXPECT_EQ(settings.getFilePath(static_cast<Settings::Source>(4)), nullptr);

    // One past the last source and one below the first: both are refused, and the source set
    // before stays.
    EXPECT_FALSE(settings.setSource(static_cast<Settings::Source>(4)));
    EXPECT_FALSE(settings.setSource(static_cast<Settings::Source>(-1)));
    EXPECT_EQ(settings.getSource(), Settings::SOURCE_USER);
    EXPECT_TRUE(settings.setSource(Settings::SOURCE_COMMON));
    EXPECT_EQ(settings.getSource(), Settings::SOURCE_COMMON);
    // Choosing another source is not a change to the settings themselves, so there is nothing to
    // save.
    EXPECT_FALSE(settings.isDirty());
}

// With both files present the user's wins. The constructor argument true makes the Settings load
// at once, which is why no load() call follows.
TEST_F(SettingsProfiles, UserFileComesFirstAndIsNotWritten)
{
    writeUserFile(fileWithVersion("user"));
    writeMachineFile(fileWithVersion("machine"));
    // Taken before the load, to show afterwards that reading did not rewrite the file.
    const std::string userText = readFile(m_userFile);
    Settings settings(true);
    EXPECT_STREQ(settings.getVersion(), "user");
    EXPECT_EQ(settings.getSource(), Settings::SOURCE_USER);
    EXPECT_EQ(readFile(m_userFile), userText);
}

// The first load of a new user: the machine-wide file is read, a copy is put into the user's
// folder, and from then on the user file is the one saved to.
TEST_F(SettingsProfiles, MachineFileIsCopiedIntoANewUserFolderAndLaterSavesGoThere)
{
    writeMachineFile(fileWithVersion("machine", DISPLAYS));
    const std::string machineText = readFile(m_machineFile);
    // Makes sure that the folder found later was created by the load and not by the test.
    ASSERT_FALSE(exists(m_folder.file("user")));

    Settings settings(true);
    EXPECT_STREQ(settings.getVersion(), "machine");
    EXPECT_EQ(settings.getSource(), Settings::SOURCE_USER);
    ASSERT_TRUE(exists(m_userFile));
    EXPECT_EQ(Settings(m_userFile.c_str()).load(), true);

    auto* displays = static_cast<DisplaySettings*>(settings.getSettings(SettingsBase::TYPE_DISPLAY));
    ASSERT_NE(displays, nullptr);
    EXPECT_EQ(displays->getPrimaryId(), 2);
    // The section was read as 2 and is saved as 5. The 5 has to land in the user's copy, while the
    // machine-wide text stays byte for byte the same.
    displays->setPrimaryId(5);
    ASSERT_TRUE(displays->save());
    EXPECT_EQ(readFile(m_machineFile), machineText);

    // A new object has to find the 5 in the user file. The version is still the machine's, so
    // saving one section kept the root's values that came with the copy.
    Settings again(true);
    auto* reread = static_cast<DisplaySettings*>(again.getSettings(SettingsBase::TYPE_DISPLAY));
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->getPrimaryId(), 5);
    EXPECT_STREQ(again.getVersion(), "machine");
}

// A user file that cannot be parsed is moved aside to .bak before the machine-wide copy takes its
// place, so hand-made edits are not lost.
TEST_F(SettingsProfiles, UnreadableUserFileIsKeptBesideTheCopy)
{
    // The User element is never closed, so the closing Settings tag does not match and the whole
    // document is rejected.
    const std::string handEdited = "<Settings version=\"mine\"><User ipd=\"0.07\"></Settings>";
    writeUserFile(handEdited);
    writeMachineFile(fileWithVersion("machine"));

    Settings settings(true);
    EXPECT_STREQ(settings.getVersion(), "machine");
    EXPECT_EQ(readFile(m_userFile + ".bak"), handEdited);
    Settings copy(m_userFile.c_str());
    EXPECT_TRUE(copy.load());
    EXPECT_STREQ(copy.getVersion(), "machine");
}

// A given file that does not exist is not an error as long as the user file loads: load() returns
// true and the source changes from file to user.
TEST_F(SettingsProfiles, MissingFileSourceFallsBackToTheUserFile)
{
    writeUserFile(fileWithVersion("user"));
    const std::string own = m_folder.file("own.xml");

    Settings missing(own.c_str());
    EXPECT_EQ(missing.getSource(), Settings::SOURCE_FILE);
    EXPECT_TRUE(missing.load());
    EXPECT_EQ(missing.getSource(), Settings::SOURCE_USER);
    EXPECT_STREQ(missing.getVersion(), "user");
    // The user file it found is not set aside as if it had failed.
    EXPECT_FALSE(exists(m_userFile + ".bak"));

    // Now both files exist, and the given one is taken: its version is read and the source stays
    // at file.
    ASSERT_TRUE(writeFile(own, fileWithVersion("own")));
    Settings present(own.c_str());
    EXPECT_TRUE(present.load());
    EXPECT_EQ(present.getSource(), Settings::SOURCE_FILE);
    EXPECT_STREQ(present.getVersion(), "own");
}

// With neither file there, a load must leave the disk untouched and the object not dirty. The
// sections can still be fetched and hold their defaults.
TEST_F(SettingsProfiles, FirstRunLoadsNothingCreatesNothingAndKeepsDefaults)
{
    Settings settings(true);
    EXPECT_FALSE(settings.isDirty());
    EXPECT_FALSE(exists(m_folder.file("user")));
    EXPECT_FALSE(exists(m_folder.file("all")));
    EXPECT_STREQ(settings.getVersion(), "Unknown");
    EXPECT_EQ(std::string(settings.getLogFileDirectory()), platform::defaultLogDirectory());
    EXPECT_EQ(std::string(settings.getCalibrationFilePath()), platform::defaultCalibrationPath());
    auto* user = static_cast<UserSettings*>(settings.getSettings(SettingsBase::TYPE_USER));
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->getIpd(), UserSettings::DEFAULT_IPD);
    DisplaySettings::DisplayData display;
    auto* displays = static_cast<DisplaySettings*>(settings.getSettings(SettingsBase::TYPE_DISPLAY));
    ASSERT_NE(displays, nullptr);
    EXPECT_FALSE(displays->getDisplayById(1, display));
}

// The text breaks off after a complete Display element with primary id 3. Primary id 1 and no
// displays show that the parsed part was dropped.
TEST_F(SettingsProfiles, HalfParsedMachineFileReachesNoSection)
{
    // The last file tried is the one whose document stays after a failed load.
    writeMachineFile("<Settings version=\"2\"><Hardware><Displays primary_id=\"3\"><Display id=\"1\"/>");
    Settings settings(true);
    EXPECT_STREQ(settings.getVersion(), "Unknown");
    auto* displays = static_cast<DisplaySettings*>(settings.getSettings(SettingsBase::TYPE_DISPLAY));
    ASSERT_NE(displays, nullptr);
    EXPECT_EQ(displays->getPrimaryId(), 1);
    EXPECT_EQ(displays->getNumDisplays(), 0u);
    // A machine-wide file that failed to load is not copied to the user either.
    EXPECT_FALSE(exists(m_folder.file("user")));
}

// A Settings built with false has no document yet, so it hands out no sections. Its root values
// can be set all the same, and a save then writes a document made of them.
TEST_F(SettingsProfiles, SaveWithoutDocumentNeedsTheUserFolder)
{
    Settings settings(false);
    EXPECT_EQ(settings.getSettings(SettingsBase::TYPE_DISPLAY), nullptr);
    settings.setLogFileDirectory("logs");
    // The save does not create the profile folder. The object stays dirty after the failure, so
    // the same change can be saved later, as happens below.
    EXPECT_FALSE(settings.save());
    EXPECT_TRUE(settings.isDirty());
    EXPECT_FALSE(exists(m_folder.file("user")));

    ASSERT_TRUE(platform::createDirectories(m_folder.file("user/Holvek")));
    EXPECT_TRUE(settings.save());
    EXPECT_FALSE(settings.isDirty());
    // The root gets its three attributes even though just log_dir was set: the version and the
    // calibration path are written with their defaults.
    EXPECT_EQ(test::readText(m_userFile), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                                          "<Settings version=\"Unknown\" log_dir=\"logs\" calibration_file=\"" +
                                              platform::defaultCalibrationPath() + "\" />\n");
}

// The root's values and the sections come from the same file, also where its copy failed.
TEST_F(SettingsProfiles, FailedCopyStillReadsTheMachineFileForValuesAndSections)
{
    writeMachineFile(fileWithVersion("machine", DISPLAYS));
    // The user profile lies under a regular file, so its folder cannot be made.
    ASSERT_TRUE(writeFile(m_folder.file("blocker"), "x"));
    // Replaces the path set by the fixture and has to come before the Settings is built, since
    // that constructor already loads.
    m_environment.set("UserProfile", m_folder.file("blocker/user"));
    Settings settings(true);
    // The source is the user's although the values came from the machine-wide file: a failed copy
    // does not fail the load.
    EXPECT_EQ(settings.getSource(), Settings::SOURCE_USER);
    EXPECT_STREQ(settings.getVersion(), "machine");
    auto* displays = static_cast<DisplaySettings*>(settings.getSettings(SettingsBase::TYPE_DISPLAY));
    ASSERT_NE(displays, nullptr);
    EXPECT_EQ(displays->getPrimaryId(), 2);
}

// Values set on the root go through a save and a fresh read of the file.
TEST(Settings, DocumentValuesAreSavedAndReloaded)
{
    SettingsFile file(settingsXml(""));
    ASSERT_TRUE(file.loaded());
    Settings& settings = file.settings();
    EXPECT_TRUE(settings.setVersion("2.1"));
    // A null version is refused and leaves 2.1 in place, as the reread below shows.
    EXPECT_FALSE(settings.setVersion(nullptr));
    settings.setLogFileDirectory("/var/log/holvek/");
    // These characters have a meaning in XML: they must be escaped on writing and come back
    // unchanged on reading.
    settings.setCalibrationFilePath("cal <&> \"x\"");
    EXPECT_TRUE(settings.isDirty());
    ASSERT_TRUE(settings.save());
    EXPECT_FALSE(settings.isDirty());
    EXPECT_NE(file.text().find("log_dir=\"/var/log/holvek/\""), std::string::npos) << file.text();

    file.reload();
    EXPECT_STREQ(file.settings().getVersion(), "2.1");
    EXPECT_STREQ(file.settings().getLogFileDirectory(), "/var/log/holvek/");
    EXPECT_STREQ(file.settings().getCalibrationFilePath(), "cal <&> \"x\"");
}

// An empty root is a valid document, so the load succeeds, and each missing attribute leaves its
// default standing.
TEST(Settings, RootWithoutAttributesKeepsTheDefaults)
{
    SettingsFile file("<Settings/>");
    ASSERT_TRUE(file.loaded());
    EXPECT_STREQ(file.settings().getVersion(), "Unknown");
    EXPECT_EQ(std::string(file.settings().getLogFileDirectory()), platform::defaultLogDirectory());
}

// The first request creates the section and later ones return the same object. The unsaved 9 is
// therefore still there, where a second read of the file would have brought back 2.
TEST(Settings, SectionIsCreatedOnceAndNotReloaded)
{
    SettingsFile file(settingsXml(DISPLAYS));
    SettingsBase* first = file.settings().getSettings(SettingsBase::TYPE_DISPLAY);
    ASSERT_NE(first, nullptr);
    static_cast<DisplaySettings*>(first)->setPrimaryId(9);
    EXPECT_EQ(file.settings().getSettings(SettingsBase::TYPE_DISPLAY), first);
    EXPECT_EQ(static_cast<DisplaySettings*>(first)->getPrimaryId(), 9);
    // Values outside the range of section types yield null.
    EXPECT_EQ(file.settings().getSettings(static_cast<SettingsBase::Type>(5)), nullptr);
    EXPECT_EQ(file.settings().getSettings(static_cast<SettingsBase::Type>(-1)), nullptr);
}

// Pointers to sections stay valid across a second load, but their contents are replaced by what
// the new document holds.
TEST(Settings, SecondLoadRecreatesSectionsOnTheNewDocument)
{
    SettingsFile file(settingsXml(DISPLAYS));
    auto* displays = static_cast<DisplaySettings*>(file.settings().getSettings(SettingsBase::TYPE_DISPLAY));
    auto* user = static_cast<UserSettings*>(file.settings().getSettings(SettingsBase::TYPE_USER));
    ASSERT_NE(displays, nullptr);
    ASSERT_NE(user, nullptr);
    // Left unsaved on purpose: the load below has to discard it.
    user->setIpd(0.07f);

    // The new file differs in three ways: the primary id goes from 2 to 4, the one Display is
    // gone, and there is no User element.
    ASSERT_TRUE(writeFile(file.path(), settingsXml("<Hardware><Displays primary_id=\"4\"/></Hardware>")));
    ASSERT_TRUE(file.settings().load());
    EXPECT_EQ(file.settings().getSettings(SettingsBase::TYPE_DISPLAY), displays);
    EXPECT_EQ(displays->getPrimaryId(), 4);
    EXPECT_EQ(displays->getNumDisplays(), 0u);
    // The user element is gone from the file: a fresh section's defaults, not the old value.
    EXPECT_EQ(user->getIpd(), UserSettings::DEFAULT_IPD);
    EXPECT_FALSE(user->isDirty());
    // Saving through the old pointers writes into the new document (and so the file).
    user->setIpd(0.05f);
    // Saving the user section has to keep primary_id 4 in the file. Had the section still been
    // tied to the old document, the 2 would have been written back.
    ASSERT_TRUE(user->save());
    EXPECT_NE(file.text().find("primary_id=\"4\""), std::string::npos);
    EXPECT_NE(file.text().find("ipd=\"0.050000\""), std::string::npos);
}

// One text that must fail to load. It is a std::string because one case starts with a zero byte,
// which would end a C string at once.
struct BadFileCase
{
    const char* name;
    std::string text;
};

class UnreadableFile : public testing::TestWithParam<BadFileCase>
{
};

// A failed load leaves the version at Unknown, even where the broken text names one, and neither
// changes the file nor creates a user folder.
TEST_P(UnreadableFile, FailsToLoadKeepsDefaultsAndLeavesTheFile)
{
    SettingsFile file(GetParam().text);
    EXPECT_FALSE(file.loaded());
    EXPECT_STREQ(file.settings().getVersion(), "Unknown");
    // Nothing of a half-parsed file reaches the sections.
    auto* displays = static_cast<DisplaySettings*>(file.settings().getSettings(SettingsBase::TYPE_DISPLAY));
    ASSERT_NE(displays, nullptr);
    EXPECT_EQ(displays->getPrimaryId(), 1);
    EXPECT_EQ(displays->getNumDisplays(), 0u);
    EXPECT_EQ(readFile(file.path()), GetParam().text);
    EXPECT_FALSE(exists(file.folder("user")));
}

// Several texts carry a primary id of 3 ahead of the point where parsing fails, so a value that
// leaked from a half-parsed document would differ from the expected 1.
const BadFileCase BAD_FILES[] = {
    {"NotXml", "primary_id=3 and some prose"},
    {"Empty", ""},
    {"Truncated", "<Settings version=\"2\"><Hardware><Displays primary_id=\"3\"><Display id=\"1\" name=\"a\"/>"},
    {"UnclosedAttribute", "<Settings version=\"2><Hardware/></Settings>"},
    {"MismatchedTags", "<Settings><Hardware><Displays primary_id=\"3\"></Hardware></Displays></Settings>"},
    {"Binary", std::string("\0\xff\xfe<Settings\x01", 12)},
};

INSTANTIATE_TEST_SUITE_P(Settings, UnreadableFile, testing::ValuesIn(BAD_FILES), holvek::test::CaseName());

// The write itself can succeed here and the last step, putting the new file in place, cannot. The
// temporary file has to be removed then.
TEST(Settings, SaveThatCannotReplaceTheFileFailsAndLeavesNoTemporaryFile)
{
    SettingsFile file(settingsXml(""));
    ASSERT_TRUE(file.loaded());
    // The file becomes a folder: the new content cannot be moved over it.
    ASSERT_TRUE(platform::removeFile(file.path()));
    // The inner folder makes the target a folder that is not empty.
    ASSERT_TRUE(platform::createDirectories(file.path() + platform::pathSeparator() + "inside"));
    file.settings().setVersion("2");
    EXPECT_FALSE(file.settings().save());
    EXPECT_TRUE(file.settings().isDirty());
    // A failed save to a given file does not turn to the user's profile instead.
    EXPECT_FALSE(exists(file.folder("user")));
    for (const std::string& name : folderEntries(file.folder("")))
        EXPECT_TRUE(name == "Settings.xml") << name;
}

// Here the temporary file cannot even be created, so the old file must not have been opened for
// writing before that.
TEST(Settings, SaveThatCannotWriteLeavesTheOldFileWhole)
{
    if (platform::pathSeparator() != '/')
        GTEST_SKIP() << "the fixture's 250-character file name exceeds the Windows path limit itself";
    holvek::test::TemporaryFolder folder;
    // A name that exists but leaves no room for a temporary name beside it (255 bytes at most).
    std::string path = folder.file(std::string(250, 's'));
    // The ipd of 0.07 in the file differs from the 0.05 set below, so a partial write would show
    // in the comparison.
    const std::string original = settingsXml("<User ipd=\"0.070000\"/>");
    ASSERT_TRUE(writeFile(path, original));
    Settings settings(path.c_str());
    ASSERT_TRUE(settings.load());
    auto* user = static_cast<UserSettings*>(settings.getSettings(SettingsBase::TYPE_USER));
    ASSERT_NE(user, nullptr);
    user->setIpd(0.05f);
    // The section's save and the root's save both fail, and the section stays dirty so that its
    // change is not taken for saved.
    EXPECT_FALSE(user->save());
    EXPECT_TRUE(user->isDirty());
    EXPECT_FALSE(settings.save());
    EXPECT_EQ(readFile(path), original);
    EXPECT_EQ(folderEntries(folder.path()).size(), 1u);
}

// A save to a given path does not create the folder of that path; it fails, stays dirty and leaves
// nothing behind.
TEST(Settings, SaveIntoAMissingFolderFails)
{
    holvek::test::TemporaryFolder folder;
    Settings settings(folder.file("gone/Settings.xml").c_str());
    settings.setVersion("2");
    EXPECT_FALSE(settings.save());
    EXPECT_TRUE(settings.isDirty());
    EXPECT_FALSE(exists(folder.file("gone")));
}

} // namespace
} // namespace holvek::internal
