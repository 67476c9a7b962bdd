/*
 * Runs the plug-in manager against real shared libraries and compares two records of what
 * happened. The journal, written by the libraries themselves, shows the order of load, create,
 * destroy and unload; the log shows what the manager reported. The tests compare the full text of
 * both, so an extra, absent or reordered step fails. Scopes around the manager matter: its
 * destructor produces the last journal lines, so these are read after the scope closes.
 */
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
    std::string log() const { return test::readTextFile(m_logPath); }

    // Declared before the two paths because their initialisers call it. Members are destroyed in
    // reverse order, so the environment is restored before the folder object goes.
    test::TemporaryFolder m_folder;
    std::string m_journalPath = m_folder.file("journal.txt");
    std::string m_logPath = m_folder.file("plugins.log");
    test::ScopedEnvironment m_environment;
};

TEST_F(PluginManagerTest, LoadsALibraryOnceAndKeepsItsInstance)
{
    Manager manager;
    ITestPlugin* first = manager.load("HVTestPlugin_Alpha");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->getName(), "Alpha");
    EXPECT_EQ(manager.load("HVTestPlugin_Alpha"), first);
    // The second load left no trace here: the library was neither loaded nor asked for an instance
    // again.
    EXPECT_EQ(journal(), "load Alpha\ncreate Alpha\n");
    // The only entry comes from the second call; a first load that succeeds logs nothing.
    EXPECT_EQ(log(), "[INFO] Plugin is already loaded: HVTestPlugin_Alpha.\n");

    const Manager::PluginLibrary* record = manager.getPluginLibrary("HVTestPlugin_Alpha");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->instance, first);
    EXPECT_NE(record->module, nullptr);
    EXPECT_NE(record->create, nullptr);
    EXPECT_NE(record->destroy, nullptr);
}

TEST_F(PluginManagerTest, AMissingLibraryIsReportedOnceAndRememberedAsNull)
{
    Manager manager;
    EXPECT_EQ(manager.load("HVTestPlugin_Missing"), nullptr);
    EXPECT_EQ(log(), "[ERR ] Could not load plugin: \"HVTestPlugin_Missing\".\n");
    EXPECT_EQ(manager.load("HVTestPlugin_Missing"), nullptr);
    EXPECT_EQ(manager.load("HVTestPlugin_Missing"), nullptr);
    EXPECT_EQ(log(), "[ERR ] Could not load plugin: \"HVTestPlugin_Missing\".\n"
                     "[INFO] Plugin is already loaded: HVTestPlugin_Missing.\n"
                     "[INFO] Plugin is already loaded: HVTestPlugin_Missing.\n");

    // The failed load still leaves a record, with null in it. That record is what turns the later
    // calls into "already loaded" answers instead of new attempts.
    const Manager::PluginLibrary* record = manager.getPluginLibrary("HVTestPlugin_Missing");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->instance, nullptr);
    EXPECT_EQ(record->module, nullptr);
}

TEST_F(PluginManagerTest, ThePathIsThePrefixFollowedByTheName)
{
    Manager manager("no-such-folder/");
    EXPECT_STREQ(manager.getPathPrefix(), "no-such-folder/");
    EXPECT_EQ(manager.load("HVTestPlugin_Alpha"), nullptr);
    EXPECT_EQ(log(), "[ERR ] Could not load plugin: \"no-such-folder/HVTestPlugin_Alpha\".\n");
    // Alpha can be loaded without the prefix, so the empty journal shows that the manager did not
    // fall back to the bare name.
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
};

const BrokenCase BROKEN_CASES[] = {
    // Freed at once, without a log entry, never asked for an instance.
    {"without_create_instance", "HVTestPlugin_NoCreate", "load NoCreate\nunload NoCreate\n",
     "load NoCreate\nunload NoCreate\n", false},
    {"without_destroy_instance", "HVTestPlugin_NoDestroy", "load NoDestroy\nunload NoDestroy\n",
     "load NoDestroy\nunload NoDestroy\n", false},
    // Loaded and asked; the null instance is not destroyed, the library is freed with the manager.
    {"null_instance", "HVTestPlugin_NullInstance", "load NullInstance\ncreate NullInstance\n",
     "load NullInstance\ncreate NullInstance\nunload NullInstance\n", true},
};

class BrokenPlugin : public PluginManagerTest, public testing::WithParamInterface<BrokenCase>
{
};

TEST_P(BrokenPlugin, AnswersNullNowAndLaterAndIsNeverRetried)
{
    const BrokenCase& c = GetParam();
    {
        Manager manager;
        EXPECT_EQ(manager.load(c.library), nullptr);
        EXPECT_EQ(journal(), c.afterLoad);
        // None of these failures is logged on the first request, unlike a library that cannot be
        // found.
        EXPECT_EQ(log(), "");
        const Manager::PluginLibrary* record = manager.getPluginLibrary(c.library);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->instance, nullptr);
        // A library lacking one of the two functions has already been freed, so its record must
        // not keep the module. With a null instance the module stays, since the manager still has
        // to free it.
        EXPECT_EQ(record->module != nullptr, c.keepsModule);

        EXPECT_EQ(manager.load(c.library), nullptr);
        // The journal is unchanged after the second request, so a null instance does not lead to a
        // second createInstance call.
        EXPECT_EQ(journal(), c.afterLoad);
        EXPECT_EQ(log(), std::string("[INFO] Plugin is already loaded: ") + c.library + ".\n");
    }
    EXPECT_EQ(journal(), c.afterManager);
}

INSTANTIATE_TEST_SUITE_P(PluginManager, BrokenPlugin, testing::ValuesIn(BROKEN_CASES), holvek::test::CaseName());

} // namespace
} // namespace holvek::common
