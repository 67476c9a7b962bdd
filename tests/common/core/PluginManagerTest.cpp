#include "holvek/common/PluginManager.h"

#include "TestPlugin.h"

#include "holvek/common/Log.h"
#include "holvek/test/CaseName.h"
#include "holvek/test/FileText.h"
#include "holvek/test/PluginJournal.h"
#include "holvek/test/ScopedEnvironment.h"
#include "holvek/test/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace holvek::common
{
namespace
{

using Manager = PluginManager<ITestPlugin>;

// The test plug-ins (tests/common/core/plugins) sit beside the test program; each writes its load,
// unload, create and destroy into a journal file, and the manager's entries go to a real log.
class PluginManagerTest : public testing::Test
{
protected:
    // The journal variable has to be set before a test loads a library, because a plug-in writes
    // its first line while it is being loaded.
    void SetUp() override
    {
        m_environment.set(test::PLUGIN_JOURNAL_VARIABLE, m_journalPath);
        ASSERT_NE(Log::create(m_logPath.c_str(), Log::ENTRY_INFO, false), nullptr);
    }
    void TearDown() override { Log::close(); }

    std::string journal() const { return test::readTextFile(m_journalPath); }
    std::string log() const { return test::readLogEntries(m_logPath); }

    // Declared before the two paths because their initialisers call it. Members are destroyed in
    // reverse order, so the environment is restored before the folder object goes.
    test::TemporaryFolder m_folder;
    std::string m_journalPath = m_folder.file("journal.txt");
    std::string m_logPath = m_folder.file("plugins.log");
    test::ScopedEnvironment m_environment;
};

// The file name the loader is handed for a plug-in name.
std::string fileName(const std::string& name)
{
#if defined(_WIN32)
    return name + ".dll";
#else
    return name + ".so";
#endif
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(PluginManagerTest, LoadsALibraryOnceAndKeepsItsInstance)
{
    Manager manager;
    ITestPlugin* first = manager.load("HVTestPlugin_Alpha");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->getName(), "Alpha");
    EXPECT_EQ(manager.load("HVTestPlugin_Alpha"), first);
    EXPECT_EQ(journal(), "load Alpha\ncreate Alpha\n");

    const Manager::PluginLibrary* record = manager.getPluginLibrary("HVTestPlugin_Alpha");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->instance, first);
    EXPECT_NE(record->module, nullptr);
    EXPECT_NE(record->create, nullptr);
    EXPECT_NE(record->destroy, nullptr);
    EXPECT_EQ(record->path, fileName("HVTestPlugin_Alpha"));
    EXPECT_EQ(record->failure, "");
    // The full path of the file the loader opened: the one beside the test program.
    EXPECT_TRUE(endsWith(record->file, fileName("HVTestPlugin_Alpha"))) << record->file;
    EXPECT_GT(record->file.size(), record->path.size()) << record->file;
    EXPECT_EQ(log(), "[INFO] Plugin \"HVTestPlugin_Alpha\" loaded from \"" + record->file +
                         "\".\n"
                         "[INFO] Plugin is already loaded: HVTestPlugin_Alpha.\n");
}

TEST_F(PluginManagerTest, AMissingLibraryIsReportedOnceWithTheLoadersReasonAndRememberedAsNull)
{
    Manager manager;
    manager.setRequester("Tracker device \"Head\"");
    EXPECT_EQ(manager.load("HVTestPlugin_Missing"), nullptr);
    const Manager::PluginLibrary* record = manager.getPluginLibrary("HVTestPlugin_Missing");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->instance, nullptr);
    EXPECT_EQ(record->module, nullptr);
    // The loader's own words.
#if defined(_WIN32)
    EXPECT_NE(record->failure.find("(error 126)"), std::string::npos) << record->failure;
#else
    EXPECT_NE(record->failure.find("cannot open shared object file"), std::string::npos) << record->failure;
#endif
    const std::string failed = "[ERR ] Could not load plugin: \"HVTestPlugin_Missing\".\n"
                               "[ERR ] Tracker device \"Head\": plugin \"HVTestPlugin_Missing\" did not load from \"" +
                               fileName("HVTestPlugin_Missing") + "\": " + record->failure + ".\n";
    EXPECT_EQ(log(), failed);
    EXPECT_EQ(manager.load("HVTestPlugin_Missing"), nullptr);
    EXPECT_EQ(manager.load("HVTestPlugin_Missing"), nullptr);
    const std::string again =
        "[INFO] Plugin is already loaded: HVTestPlugin_Missing. Its earlier load failed, not retried: " +
        record->failure + ".\n";
    EXPECT_EQ(log(), failed + again + again);
}

TEST_F(PluginManagerTest, AnEmptyPathLoadsNothingAndSaysWhyThereIsNone)
{
    Manager manager;
    EXPECT_EQ(manager.load("", "", "the release_name attribute is missing"), nullptr);
    EXPECT_EQ(manager.getPluginLibrary("")->failure, "the release_name attribute is missing");
    EXPECT_EQ(log(), "[ERR ] Could not load plugin: \"\".\n"
                     "[ERR ] Plugin \"\" did not load from \"\": the release_name attribute is missing.\n");
}

TEST_F(PluginManagerTest, ThePathIsThePrefixFollowedByTheName)
{
    Manager manager("no-such-folder/");
    EXPECT_STREQ(manager.getPathPrefix(), "no-such-folder/");
    EXPECT_EQ(manager.load("HVTestPlugin_Alpha"), nullptr);
    const Manager::PluginLibrary* record = manager.getPluginLibrary("HVTestPlugin_Alpha");
    ASSERT_NE(record, nullptr);
    // A relative folder is taken from beside the program, never from the current directory.
    EXPECT_TRUE(endsWith(record->path, "no-such-folder/" + fileName("HVTestPlugin_Alpha")) ||
                endsWith(record->path, "no-such-folder\\" + fileName("HVTestPlugin_Alpha")))
        << record->path;
    EXPECT_TRUE(record->path[0] == '/' || (record->path.size() > 2 && record->path[1] == ':')) << record->path;
    EXPECT_EQ(log().rfind("[ERR ] Could not load plugin: \"no-such-folder/HVTestPlugin_Alpha\".\n", 0), 0u) << log();
    EXPECT_EQ(journal(), "");
}

TEST_F(PluginManagerTest, DestructionDestroysEachInstanceThenFreesItsLibraryInNameOrder)
{
    {
        Manager manager;
        // Requested out of name order: destruction still goes Alpha, Beta.
        ASSERT_NE(manager.load("HVTestPlugin_Beta"), nullptr);
        ASSERT_NE(manager.load("HVTestPlugin_Alpha"), nullptr);
        // This leaves a record without module or instance, which destruction must pass over: it
        // adds nothing to the journal below.
        EXPECT_EQ(manager.load("HVTestPlugin_Missing"), nullptr);
    }
    EXPECT_EQ(journal(), "load Beta\ncreate Beta\nload Alpha\ncreate Alpha\n"
                         "destroy Alpha\nunload Alpha\ndestroy Beta\nunload Beta\n");
}

TEST_F(PluginManagerTest, WorksWithoutALog)
{
    // Undoes the log opened by SetUp before the manager exists. TearDown closes it a second time,
    // so closing must be repeatable.
    Log::close();
    {
        Manager manager;
        EXPECT_NE(manager.load("HVTestPlugin_Alpha"), nullptr);
        EXPECT_EQ(manager.load("HVTestPlugin_Missing"), nullptr);
        EXPECT_EQ(manager.load("HVTestPlugin_Missing"), nullptr);
        // A null name is answered with null, like a library that cannot be found.
        EXPECT_EQ(manager.load(nullptr), nullptr);
    }
    EXPECT_EQ(journal(), "load Alpha\ncreate Alpha\ndestroy Alpha\nunload Alpha\n");
    // The missing library was requested twice, which gives an error and an info entry while a log
    // is open.
    EXPECT_EQ(log(), "");
}

// Libraries that load but cannot give an instance.
struct BrokenCase
{
    const char* name;
    const char* library;
    const char* afterLoad;    // the journal once load has returned
    const char* afterManager; // the journal once the manager is gone
    bool keepsModule;         // whether the record still holds the loaded library
    const char* reason;       // the end of the reason, after the library's file for the missing exports
};

const BrokenCase BROKEN_CASES[] = {
    // Freed at once, never asked for an instance.
    {"without_create_instance", "HVTestPlugin_NoCreate", "load NoCreate\nunload NoCreate\n",
     "load NoCreate\nunload NoCreate\n", false,
     "\" does not export \"createInstance\" (a plug-in declares both extern \"C\")"},
    {"without_destroy_instance", "HVTestPlugin_NoDestroy", "load NoDestroy\nunload NoDestroy\n",
     "load NoDestroy\nunload NoDestroy\n", false,
     "\" does not export \"destroyInstance\" (a plug-in declares both extern \"C\")"},
    // The forgotten extern "C": both exports are there, under C++ names only.
    {"without_c_linkage", "HVTestPlugin_CxxLinkage", "load CxxLinkage\nunload CxxLinkage\n",
     "load CxxLinkage\nunload CxxLinkage\n", false,
     "\" does not export \"createInstance\" and \"destroyInstance\" (a plug-in declares both extern \"C\")"},
    // Loaded and asked; the null instance is not destroyed, the library is freed with the manager.
    {"null_instance", "HVTestPlugin_NullInstance", "load NullInstance\ncreate NullInstance\n",
     "load NullInstance\ncreate NullInstance\nunload NullInstance\n", true,
     "its \"createInstance\" returned no instance"},
    {"throwing_create_instance", "HVTestPlugin_Throws", "load Throws\ncreate Throws\n",
     "load Throws\ncreate Throws\nunload Throws\n", true,
     "its \"createInstance\" threw an exception: no tracker is connected"},
};

class BrokenPlugin : public PluginManagerTest, public testing::WithParamInterface<BrokenCase>
{
};

TEST_P(BrokenPlugin, IsLoggedWithItsReasonAnswersNullNowAndLaterAndIsNeverRetried)
{
    const BrokenCase& c = GetParam();
#if defined(_WIN32)
    // The runtime is linked statically into each DLL, so an exception cannot leave a plug-in there.
    if (std::string(c.name) == "throwing_create_instance")
        GTEST_SKIP() << "an exception does not cross a DLL boundary with a static runtime";
#endif
    {
        Manager manager;
        EXPECT_EQ(manager.load(c.library), nullptr);
        EXPECT_EQ(journal(), c.afterLoad);
        const Manager::PluginLibrary* record = manager.getPluginLibrary(c.library);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->instance, nullptr);
        EXPECT_EQ(record->module != nullptr, c.keepsModule);
        EXPECT_TRUE(endsWith(record->failure, c.reason)) << record->failure;
        // The missing exports name the file the loader opened, in full.
        if (!c.keepsModule)
        {
            EXPECT_EQ(record->failure, "the library \"" + record->file + c.reason);
        }
        const std::string failed = std::string("[ERR ] Plugin \"") + c.library + "\" did not load from \"" +
                                   fileName(c.library) + "\": " + record->failure + ".\n";
        EXPECT_EQ(log(), failed);

        EXPECT_EQ(manager.load(c.library), nullptr);
        EXPECT_EQ(journal(), c.afterLoad);
        EXPECT_EQ(log(), failed + "[INFO] Plugin is already loaded: " + c.library +
                             ". Its earlier load failed, not retried: " + record->failure + ".\n");
    }
    EXPECT_EQ(journal(), c.afterManager);
}

INSTANTIATE_TEST_SUITE_P(PluginManager, BrokenPlugin, testing::ValuesIn(BROKEN_CASES), holvek::test::CaseName());

} // namespace
} // namespace holvek::common
