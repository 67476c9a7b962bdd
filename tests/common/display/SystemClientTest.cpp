#include "holvek/test/DisplayTestMachine.h"
#include "StandInHooks.h"
#include "SystemClientLibrary.h"

#include "holvek/common/DisplayInfo.h"
#include "holvek/platform/FileSystem.h"
#include "holvek/platform/Library.h"
#include "holvek/platform/Module.h"
#include "holvek/test/CaseName.h"
#include "holvek/test/Process.h"

#include <gtest/gtest.h>

#include <cstring>

using holvek::common::DisplayInfo;
using holvek::common::SystemClientLibrary;
using holvek::test::DisplayTestMachine;
namespace standin = holvek::system::standin;

namespace
{

// The stand-in system client beside the test programs, reached the way the kit reaches it, with
// its test entry points for counting clients.
class SystemClientTest : public testing::Test
{
protected:
    // The counts cover the kit's clients only as long as the kit's load and this one reach the
    // same library instance in the process.
    void SetUp() override
    {
        m_library = holvek::platform::loadLibrary(holvek::system::SYSTEM_CLIENT_LIBRARY_NAME);
        ASSERT_NE(m_library, nullptr) << "the stand-in system client is built beside the tests";
        m_liveClients = reinterpret_cast<standin::LiveClientsFunction>(
            holvek::platform::findSymbol(m_library, standin::LIVE_CLIENTS_SYMBOL));
        m_strayDestroys = reinterpret_cast<standin::StrayDestroysFunction>(
            holvek::platform::findSymbol(m_library, standin::STRAY_DESTROYS_SYMBOL));
        // A fatal failure in SetUp keeps gtest from running the test body, so no test calls
        // through a null pointer.
        ASSERT_TRUE(m_liveClients && m_strayDestroys);
    }

    // Both function pointers point into the library, so neither may be called after this.
    void TearDown() override { holvek::platform::freeLibrary(m_library); }

    DisplayTestMachine m_machine;
    holvek::platform::LibraryHandle m_library = nullptr;
    standin::LiveClientsFunction m_liveClients = nullptr;
    standin::StrayDestroysFunction m_strayDestroys = nullptr;
};

struct PresenceCase
{
    const char* name;
    const char* creation; // HOLVEK_SYSTEM_CLIENT_CREATE
    const char* hardware; // HOLVEK_SYSTEM_CLIENT_HARDWARE
    bool present;
    int clients; // clients the snapshot holds
};

class HardwarePresence : public SystemClientTest, public testing::WithParamInterface<PresenceCase>
{
};

TEST_P(HardwarePresence, PassesOnTheClientsAnswer)
{
    const PresenceCase& c = GetParam();
#if defined(_WIN32)
    if (std::strcmp(c.creation, "throw") == 0)
        GTEST_SKIP() << "an exception cannot unwind from one statically linked DLL into another";
#endif
    // Both variables have to be set before the snapshot is constructed, because its client already
    // exists before anyone asks about the hardware.
    m_machine.environment().set("HOLVEK_SYSTEM_CLIENT_CREATE", c.creation);
    m_machine.environment().set("HOLVEK_SYSTEM_CLIENT_HARDWARE", c.hardware);
    // The tests compare differences, so clients that were already alive in the process don't
    // disturb the result.
    int before = m_liveClients();
    {
        DisplayInfo info;
        EXPECT_EQ(info.isHolvekHardwarePresent(), c.present);
        EXPECT_EQ(m_liveClients() - before, c.clients);
    }
    // The inner scope has ended the snapshot, so a client it created must be gone by now.
    EXPECT_EQ(m_liveClients(), before);
    // No message: the log stays empty whatever the client did.
    EXPECT_EQ(m_machine.log().find("client"), std::string::npos) << m_machine.log();
}

// The two rows with failing creation still set the hardware to "1", so their false answer can only
// come from the missing client.
INSTANTIATE_TEST_SUITE_P(Clients, HardwarePresence,
                         testing::Values(PresenceCase{"HardwareAttached", "", "1", true, 1},
                                         PresenceCase{"NoHardware", "", "0", false, 1},
                                         PresenceCase{"CreationRefused", "fail", "1", false, 0},
                                         PresenceCase{"CreationRaises", "throw", "1", false, 0}),
                         holvek::test::CaseName());

TEST_F(SystemClientTest, EveryCopyDestroysOnlyTheClientItCreated)
{
    m_machine.environment().set("HOLVEK_SYSTEM_CLIENT_HARDWARE", "1");
    int before = m_liveClients();
    int strayBefore = m_strayDestroys();
    {
        DisplayInfo original;
        {
            DisplayInfo copy(original);
            DisplayInfo assigned;
            assigned = original;
            // Self-assignment must leave the object with one working client. The count of 3 below
            // is one each for original, copy and assigned: a shared client would give 2, a leaked
            // one 4.
            assigned = assigned;
            EXPECT_EQ(m_liveClients() - before, 3);
            EXPECT_TRUE(copy.isHolvekHardwarePresent());
            EXPECT_TRUE(assigned.isHolvekHardwarePresent());
        }
        // Ending the two inner snapshots must leave the client of the original alive and still
        // able to answer.
        EXPECT_EQ(m_liveClients() - before, 1);
        EXPECT_TRUE(original.isHolvekHardwarePresent());
    }
    EXPECT_EQ(m_liveClients(), before);
    EXPECT_EQ(m_strayDestroys(), strayBefore);
}

// --- Without the library --------------------------------------------------------------------------

TEST(SystemClientLibrary, AMissingLibraryGivesNoClient)
{
    SystemClientLibrary missing("HVSystemClient_NotInstalled");
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_EQ(missing.createClient("DisplayInfo"), nullptr);
    holvek::system::SystemClient* client = nullptr;
    // Destroying a null client has to be harmless even with no library behind the object.
    missing.destroyClient(client);
    EXPECT_EQ(client, nullptr);
}

TEST(SystemClientLibrary, ALibraryWithoutTheFactoryGivesNoClient)
{
#if defined(_WIN32)
    SystemClientLibrary other("kernel32.dll");
#else
    SystemClientLibrary other("libm.so.6");
#endif
    // Both names belong to ordinary system libraries, so isLoaded stands for more than an opened
    // file: the factory must have been found too.
    EXPECT_FALSE(other.isLoaded());
    EXPECT_EQ(other.createClient("DisplayInfo"), nullptr);
}

struct ProbeCase
{
    const char* name;
    const char* folder; // relative to the folder of this test program
    const char* expected;
};

// The folder of the running test program, with a trailing separator.
std::string testProgramFolder()
{
    char path[4096] = {};
    if (!holvek::platform::getOwnModuleFileName(path, sizeof path))
        return std::string();
    std::string folder = path;
    // The + 1 keeps the separator: "/build/tests/run" has its last one at index 12, and the first
    // 13 characters are "/build/tests/". Without a separator, npos + 1 wraps to 0 and the result
    // is empty.
    return folder.substr(0, folder.find_last_of("/\\") + 1);
}

class DisplayProbe : public testing::TestWithParam<ProbeCase>
{
};

// A program that links the kit but finds no system client (none beside it, none on the library
// path) answers false and says nothing; the same program beside the client answers true.
TEST_P(DisplayProbe, AnswersFromTheClientBesideIt)
{
    DisplayTestMachine machine;
    // Set for both folders, so "hardware=0" can't be the answer of a client that was told there is
    // no hardware.
    machine.environment().set("HOLVEK_SYSTEM_CLIENT_HARDWARE", "1");
    std::string folder = holvek::platform::normalizeSeparators(testProgramFolder() + GetParam().folder);
    std::string program = folder + holvek::platform::pathSeparator() + HOLVEK_DISPLAY_PROBE_NAME;
    std::string output;
    ASSERT_EQ(holvek::test::runProgram(program, {}, folder, output), 0) << output;
    // The probe ends its line with a newline, which text output on Windows writes as "\r\n"; both
    // characters have to go before the comparison.
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    EXPECT_EQ(output, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Folders, DisplayProbe,
                         testing::Values(ProbeCase{"WithoutClient", HOLVEK_DISPLAY_PROBE_WITHOUT_CLIENT, "hardware=0"},
                                         ProbeCase{"WithClient", HOLVEK_DISPLAY_PROBE_WITH_CLIENT, "hardware=1"}),
                         holvek::test::CaseName());

} // namespace
