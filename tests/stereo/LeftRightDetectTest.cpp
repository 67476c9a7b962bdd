#include "DetectionMachine.h"

#include "holvek/platform/FileSystem.h"
#include "holvek/platform/Module.h"
#include "holvek/stereo/StereoLeftRightDetect.h"
#include "holvek/stereo/StereoWindow.h"
#include "holvek/test/CaseName.h"
#include "holvek/test/Process.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace holvek::stereo::test
{
namespace
{

using Lines = std::vector<std::string>;
using Detect = StereoLeftRightDetect;

// The recording plug-in: WINDOW_TYPE_DIRECT3D9 loads it.
const Detect::WindowType RECORDER = Detect::WINDOW_TYPE_DIRECT3D9;

// The plug-in's journal line for a beginPattern with this rectangle and context.
std::string beginLine(int x, int y, int width, int height, const void* context)
{
    // The longest line fits: 21 characters of prefix, four integers of at most 11 characters with
    // a space each, and 16 hex digits make 85, plus the terminator.
    char line[160];
    // The pointer is printed as a plain hex integer because the text of %p differs between
    // platforms. A null context ends the line in 0, as in "pattern.beginPattern 0 0 1920 1080 0".
    std::snprintf(line, sizeof line, "pattern.beginPattern %d %d %d %d %llx", x, y, width, height,
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(context)));
    return line;
}

// What one synchronisation over the stereo display leaves in the journal: the pattern begins, each
// pass renders and polls, then the pattern ends before the client's detection does.
Lines syncLines(const void* context, int passes)
{
    // The client starts only once the pattern has begun, hence this order. Two passes give 2 + 2 *
    // 2 + 2 = 8 lines.
    Lines lines{beginLine(0, 0, 1920, 1080, context), "client.beginLeftRightDetection"};
    for (int pass = 0; pass < passes; ++pass)
    {
        lines.push_back("pattern.renderPattern 200");
        lines.push_back("client.getLeftRightDetectionState");
    }
    lines.push_back("pattern.endPattern");
    lines.push_back("client.endLeftRightDetection");
    return lines;
}

// Takes the first list by value, so it can be extended and returned without touching the caller's
// list, and calls can be nested or given braced lists.
Lines concat(Lines first, const Lines& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Compares whole lines, so a begin line counts only when rectangle and context match too.
int count(const Lines& lines, const std::string& line)
{
    int n = 0;
    for (const std::string& l : lines)
        n += l == line ? 1 : 0;
    return n;
}

// Finds the entry anywhere in the log, so a hit says nothing about how often or in which order it
// was written.
bool logged(const std::string& log, const std::string& entry)
{
    return log.find(entry) != std::string::npos;
}

// A window held by the test; released at the end.
struct Window
{
    Window(int x, int y, unsigned int width, unsigned int height) : window(new StereoWindow(x, y, width, height)) {}
    // Gives up only the test's own reference; a window that the detection still holds lives on
    // until that reference is released as well.
    ~Window() { window->removeReference(); }
    // A copy would release the same reference a second time.
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    StereoWindow* window;
};

// googletest builds a new fixture for each test, so each one gets its own machine. As a member,
// the machine also outlives the windows declared in the test body.
class LeftRightDetect : public testing::Test
{
protected:
    DetectionMachine m_machine;
};

// Skips the test where display enumeration finds no accepted stereo display.
#define REQUIRE_STEREO_DISPLAY()                                                                                       \
    if (!m_machine.hasStereoDisplay())                                                                                 \
    GTEST_SKIP() << DetectionMachine::noStereoDisplayReason()

// --- Detection disabled ---------------------------------------------------------------------------

struct DisabledCase
{
    const char* name;
    const char* variable; // set to value before initialize
    const char* value;
    std::vector<const char*> entries; // logged by initialize, in this order
};

// WithParamInterface only adds GetParam; testing::Test already comes in through the shared fixture
// and must not be inherited twice.
class DisabledDetection : public LeftRightDetect, public testing::WithParamInterface<DisabledCase>
{
};

// Without a connected client, detection is off: the reason is logged once, and registering and every
// synchronisation fail with their own warnings, reaching neither the client nor the plug-in.
TEST_P(DisabledDetection, LogsWhyAndTouchesNeitherClientNorPlugin)
{
    const DisabledCase& c = GetParam();
#if defined(_WIN32)
    if (std::string(c.value) == "throw")
        GTEST_SKIP() << "an exception cannot unwind from one statically linked DLL into another";
#endif
    m_machine.environment().set(c.variable, c.value);
    Window w(100, 100, 800, 600);
    // Taken before initialize, so that clients already alive do not count against the detection.
    const int clientsBefore = m_machine.liveClients();
    // The initial synchronisation, the explicit one and the update all run without a client. No
    // listener was registered, so the update finds no request to serve.
    Detect::initialize(w.window, RECORDER, nullptr);
    Detect::sync(w.window, nullptr);
    Detect::update();

    const std::string log = m_machine.log();
    std::size_t at = 0;
    for (const char* entry : c.entries)
    {
        // Each search starts at the previous hit, which enforces the order of the entries. It
        // starts at the hit and not behind it, so the entries of one case must differ from each
        // other.
        std::size_t found = log.find(entry, at);
        ASSERT_NE(found, std::string::npos) << entry << "\nin\n" << log;
        at = found;
    }
    EXPECT_TRUE(logged(log, "[WARN] System client is NULL. Failed to register application window for automatic "
                            "L/R synchronization."))
        << log;
    EXPECT_TRUE(logged(log, "[WARN] System client is NULL. Failed to perform L/R synchronization.")) << log;
    EXPECT_EQ(m_machine.listeners(), 0);
    EXPECT_EQ(m_machine.journal(), Lines{"pattern.createInstance"}) << "the plug-in is loaded, never called";
    // A client that was made and then refused is destroyed at once: what is left is the client of
    // the detection's display snapshot, when clients can be made at all.
    const int snapshotClients = std::string(c.variable) == "HOLVEK_SYSTEM_CLIENT_CREATE" ? 0 : 1;
    EXPECT_EQ(m_machine.liveClients(), clientsBefore + snapshotClients);
    // A failed registration must not keep a reference to the window.
    EXPECT_EQ(w.window->getReferenceCount(), 1);
}

// The cases fail at successive stages: making the client, finding hardware, connecting. An
// exception during creation must end in the same warning as a plain failure. The refused
// connection logs two entries, the client's own error first; its trailing newline checks that
// nothing follows the error text on that line.
INSTANTIATE_TEST_SUITE_P(
    Clients, DisabledDetection,
    testing::Values(
        DisabledCase{"ClientNotCreated",
                     "HOLVEK_SYSTEM_CLIENT_CREATE",
                     "fail",
                     {"[WARN] Disabling L/R frame detection because system client could not be created."}},
        DisabledCase{"ClientCreationRaises",
                     "HOLVEK_SYSTEM_CLIENT_CREATE",
                     "throw",
                     {"[WARN] Disabling L/R frame detection because system client could not be created."}},
        DisabledCase{"NoHardware",
                     "HOLVEK_SYSTEM_CLIENT_HARDWARE",
                     "0",
                     {"[WARN] Disabling L/R frame detection because no compatible Holvek display was found."}},
        DisabledCase{"ConnectionRefused",
                     "HOLVEK_SYSTEM_CLIENT_CONNECT_ERROR",
                     "service is not running",
                     {"[WARN] [Stereo] service is not running\n",
                      "[WARN] Disabling L/R frame detection because system client could not finalize a connection "
                      "with the server."}}),
    holvek::test::CaseName());

// The folder of the running test program, with a trailing separator.
std::string testProgramFolder()
{
    char path[4096] = {};
    // Without a module path the result is empty, and the probe folder appended to it is then used
    // as it stands.
    if (!platform::getOwnModuleFileName(path, sizeof path))
        return std::string();
    std::string folder = path;
    // Both separators are accepted, and the + 1 keeps the last one: "/build/tests/run" gives
    // "/build/tests/". With no separator, npos + 1 wraps to 0 and the result is empty.
    return folder.substr(0, folder.find_last_of("/\\") + 1);
}

// A program whose folder holds the kit and the plug-in but no system client: detection is disabled
// with the same warnings as when the client refuses to be made.
TEST_F(LeftRightDetect, WithoutTheClientLibraryDetectionIsDisabled)
{
    const std::string folder = platform::normalizeSeparators(testProgramFolder() + HOLVEK_DETECT_PROBE_FOLDER);
    const std::string program = folder + platform::pathSeparator() + HOLVEK_DETECT_PROBE_NAME;
    // Has to stay alive until the log has been read, because the probe writes its log into this
    // folder.
    holvek::test::TemporaryFolder logFolder;
    const std::string logFile = logFolder.file("probe.log");
    std::string output;
    // Stops the test on a non-zero exit, since the log of a failed probe would not tell anything
    // about the detection.
    ASSERT_EQ(holvek::test::runProgram(program, {logFile}, folder, output), 0) << output;
    const std::string log = holvek::test::readFile(logFile);
    for (const char* entry :
         {"[WARN] Disabling L/R frame detection because system client could not be created.",
          "[WARN] System client is NULL. Failed to register application window for automatic L/R synchronization.",
          "[WARN] System client is NULL. Failed to perform L/R synchronization."})
        EXPECT_TRUE(logged(log, entry)) << entry << "\nin\n" << log;
    // Shows that the plug-in is still found, which leaves the client as the one cause of the
    // warnings.
    EXPECT_FALSE(logged(log, "Could not load plugin")) << log;
}

TEST_F(LeftRightDetect, AClientAlreadyConnectedIsNotAskedToConnect)
{
    REQUIRE_STEREO_DISPLAY();
    m_machine.environment().set("HOLVEK_SYSTEM_CLIENT_CONNECTED", "1");
    // Acts as a trap: a connect call would fail with this text and disable the detection, so the
    // missing "Disabling" entry proves that the call was skipped.
    m_machine.environment().set("HOLVEK_SYSTEM_CLIENT_CONNECT_ERROR", "connect must not be called");
    m_machine.environment().set("HOLVEK_SYSTEM_CLIENT_DETECT_AFTER", "1");
    Window w(100, 100, 800, 600);
    Detect::initialize(w.window, RECORDER, nullptr);
    EXPECT_FALSE(logged(m_machine.log(), "Disabling")) << m_machine.log();
    // The journal is not cleared here, so it also shows that the listener is registered before
    // initialize runs its first synchronisation.
    EXPECT_EQ(m_machine.journal(),
              concat({"pattern.createInstance", "client.addLeftRightAutoDetectionListener"}, syncLines(nullptr, 1)));
}

// The service is asked to connect with no address of its own and room for its message: the
// message buffer's full size, zeroed, so that any message the client writes ends in a NUL.
TEST_F(LeftRightDetect, ConnectGetsNoAddressAndAZeroedBufferOfItsFullSize)
{
    Window w(100, 100, 800, 600);
    Detect::initialize(w.window, RECORDER, nullptr);
    EXPECT_EQ(m_machine.lastConnect(), "null 1024 zeroed");
}

// --- Without a plug-in or a stereo display --------------------------------------------------------

struct PluginCase
{
    const char* name;
    Detect::WindowType type;
    const char* error; // logged when the plug-in is loaded, or null
};

// Covers both ways of having no plug-in: a library that fails to load, and a window type for which
// no load is reported.
class WithoutPlugin : public LeftRightDetect, public testing::WithParamInterface<PluginCase>
{
};

TEST_P(WithoutPlugin, EverySynchronisationFailsWithItsWarning)
{
    const PluginCase& c = GetParam();
    Window w(100, 100, 800, 600);
    Detect::initialize(w.window, c.type, nullptr);
    Detect::sync(w.window, nullptr);
    // Queues a request as the service would, so that the following update makes the third failing
    // attempt.
    m_machine.notify();
    Detect::update();

    const std::string log = m_machine.log();
    // A null error turns the check round: for a type without a plug-in, no load failure may be
    // logged.
    if (c.error)
        EXPECT_TRUE(logged(log, std::string("[ERR ] ") + c.error)) << log;
    else
        EXPECT_FALSE(logged(log, "Could not load plugin")) << log;
    const std::string warning = "[WARN] L/R detect plugin is not loaded. Failed to perform L/R synchronization.";
    std::size_t n = 0;
    // Moving on by one character after each hit is enough to count every occurrence, as the
    // warning cannot overlap itself.
    for (std::size_t at = log.find(warning); at != std::string::npos; at = log.find(warning, at + 1))
        ++n;
    EXPECT_EQ(n, 3u) << "initialize, sync and the served request\n" << log;
    // Registration does not depend on the plug-in, and a failed synchronisation must not reach the
    // client.
    EXPECT_EQ(m_machine.journal(), Lines{"client.addLeftRightAutoDetectionListener"}) << "registered all the same";
}

INSTANTIATE_TEST_SUITE_P(Types, WithoutPlugin,
                         testing::Values(PluginCase{"LibraryMissing", Detect::WINDOW_TYPE_DIRECT3D10,
                                                    "Could not load plugin: \"HVSP_LeftRightDetectDirect3D10\"."},
                                         PluginCase{"TypeWithoutPlugin", static_cast<Detect::WindowType>(7), nullptr}),
                         holvek::test::CaseName());

// Stands outside the fixture because the machine needs a constructor argument, while the fixture
// builds its own with the default.
TEST(LeftRightDetectDisplays, WithoutAStereoDisplayNoPatternIsShown)
{
    DetectionMachine machine(false);
    Window w(100, 100, 800, 600);
    Detect::initialize(w.window, RECORDER, nullptr);
    EXPECT_TRUE(logged(machine.log(), "[WARN] No Holvek displays found. Could not determine L/R window dimensions."))
        << machine.log();
    // The extra parentheses keep the macro from splitting the braced list at its comma. Plug-in
    // and listener are set up as usual; only the pattern is missing.
    EXPECT_EQ(machine.journal(), (Lines{"pattern.createInstance", "client.addLeftRightAutoDetectionListener"}));
}

TEST_F(LeftRightDetect, ANullWindowIsNeitherRegisteredNorSynchronised)
{
    // The null window is refused after the plug-in has been created, which is why the journal
    // still holds that one line.
    Detect::initialize(nullptr, RECORDER, nullptr);
    Detect::sync(nullptr, nullptr);
    const std::string log = m_machine.log();
    EXPECT_TRUE(logged(log, "[WARN] StereoWindow is NULL. Failed to register application window for automatic L/R "
                            "synchronization."))
        << log;
    EXPECT_TRUE(logged(log, "[WARN] StereoWindow is NULL. Failed to perform L/R synchronization.")) << log;
    EXPECT_EQ(m_machine.journal(), Lines{"pattern.createInstance"});
}

TEST_F(LeftRightDetect, BeforeInitializeNothingHappens)
{
    Window w(100, 100, 800, 600);
    Detect::update();
    Detect::sync(w.window, nullptr);
    // Shutdown must also be harmless when nothing was ever initialized.
    Detect::shutdown();
    EXPECT_TRUE(m_machine.journal().empty());
    // Unlike a detection that was disabled, one that was never initialized stays silent.
    EXPECT_EQ(m_machine.log(), "");
}

// --- One synchronisation --------------------------------------------------------------------------

struct SyncCase
{
    const char* name;
    const char* detectAfter;  // HOLVEK_SYSTEM_CLIENT_DETECT_AFTER
    const char* clientBegin;  // HOLVEK_SYSTEM_CLIENT_BEGIN
    const char* patternBegin; // HOLVEK_PATTERN_BEGIN
    Lines expected;           // after "pattern.beginPattern ..."
    bool detected;            // what sync answers
    const char* endDetected;  // HOLVEK_SYSTEM_CLIENT_END_DETECTED
};

// Only the address matters: it shows in the journal that sync hands the caller's context on to the
// plug-in.
const int CONTEXT = 0;

// Gives 2 * n lines, without the begin and end lines, so that the refusal cases can leave the
// passes out.
Lines passes(int n)
{
    Lines lines;
    for (int i = 0; i < n; ++i)
    {
        lines.push_back("pattern.renderPattern 200");
        lines.push_back("client.getLeftRightDetectionState");
    }
    return lines;
}

// Also expected when the client refuses to begin: once the pattern has begun, both ends are
// called.
const Lines ENDS{"pattern.endPattern", "client.endLeftRightDetection"};

class Synchronisation : public LeftRightDetect, public testing::WithParamInterface<SyncCase>
{
};

// The pattern begins once over the stereo display, renders until the client reports the phase or 16
// times, and ends before the client's detection does; a refused begin skips what it would start.
TEST_P(Synchronisation, RunsThePatternAndTheClientInOrder)
{
    REQUIRE_STEREO_DISPLAY();
    const SyncCase& c = GetParam();
    m_machine.environment().set("HOLVEK_SYSTEM_CLIENT_DETECT_AFTER", c.detectAfter);
    m_machine.environment().set("HOLVEK_SYSTEM_CLIENT_BEGIN", c.clientBegin);
    m_machine.environment().set("HOLVEK_PATTERN_BEGIN", c.patternBegin);
    Window w(100, 100, 800, 600);
    Detect::initialize(w.window, RECORDER, nullptr);
    m_machine.clearJournal();
    // Set after the first synchronisation of initialize: this one reports what the end says.
    m_machine.environment().set("HOLVEK_SYSTEM_CLIENT_END_DETECTED", c.endDetected);

    EXPECT_EQ(Detect::sync(w.window, const_cast<int*>(&CONTEXT)), c.detected);
    EXPECT_EQ(m_machine.journal(), concat({beginLine(0, 0, 1920, 1080, &CONTEXT)}, c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, Synchronisation,
    testing::Values(SyncCase{"DetectedAtOnce", "1", "1", "1",
                             concat(concat({"client.beginLeftRightDetection"}, passes(1)), ENDS), true, ""},
                    SyncCase{"DetectedOnTheThirdPass", "3", "1", "1",
                             concat(concat({"client.beginLeftRightDetection"}, passes(3)), ENDS), true, ""},
                    SyncCase{"NeverDetected", "0", "1", "1",
                             concat(concat({"client.beginLeftRightDetection"}, passes(16)), ENDS), false, ""},
                    SyncCase{"DetectedTooLate", "17", "1", "1",
                             concat(concat({"client.beginLeftRightDetection"}, passes(16)), ENDS), false, ""},
                    SyncCase{"ClientRefusesToBegin", "1", "0", "1", concat({"client.beginLeftRightDetection"}, ENDS),
                             false, ""},
                    // The outcome is what the end of the detection reports, even
                    // of one that never began.
                    SyncCase{"ClientRefusesToBeginAndEndsDetected", "0", "0", "1",
                             concat({"client.beginLeftRightDetection"}, ENDS), true, "1"},
                    SyncCase{"NotDetectedUntilTheEnd", "0", "1", "1",
                             concat(concat({"client.beginLeftRightDetection"}, passes(16)), ENDS), true, "1"},
                    SyncCase{"PatternRefusesToBegin", "1", "1", "0", {}, false, "1"}),
    holvek::test::CaseName());

struct PlacementCase
{
    const char* name;
    int x; // of an 800 x 600 window at y = 100
};

class Placement : public LeftRightDetect, public testing::WithParamInterface<PlacementCase>
{
};

// The pattern covers the whole stereo display, wherever the window is.
TEST_P(Placement, ThePatternCoversTheStereoDisplay)
{
    REQUIRE_STEREO_DISPLAY();
    m_machine.environment().set("HOLVEK_SYSTEM_CLIENT_DETECT_AFTER", "1");
    Window w(GetParam().x, 100, 800, 600);
    Detect::initialize(w.window, RECORDER, nullptr);
    const Lines journal = m_machine.journal();
    // Guards the index below. Entries 0 and 1 are the plug-in's creation and the listener's
    // registration; entry 2 is the begin of initialize's own synchronisation.
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[2], beginLine(0, 0, 1920, 1080, nullptr));
}

// The stereo display spans x 0 to 1919. A window at 2500 starts to its right, and one at -5000
// ends at -4200, far to its left.
INSTANTIATE_TEST_SUITE_P(Windows, Placement,
                         testing::Values(PlacementCase{"OnTheStereoDisplay", 100},
                                         PlacementCase{"OnAnotherMonitor", 2500}, PlacementCase{"OnNoMonitor", -5000}),
                         holvek::test::CaseName());

// --- Requests from the service --------------------------------------------------------------------

TEST_F(LeftRightDetect, TwoRequestsBeforeAnUpdateGiveOneSynchronisation)
{
    REQUIRE_STEREO_DISPLAY();
    m_machine.environment().set("HOLVEK_SYSTEM_CLIENT_DETECT_AFTER", "2");
    Window w(100, 100, 800, 600);
    Detect::initialize(w.window, RECORDER, nullptr);
    m_machine.clearJournal();

    EXPECT_EQ(m_machine.notify(), 1);
    EXPECT_EQ(m_machine.notify(), 1);
    EXPECT_TRUE(m_machine.journal().empty()) << "requests wait for the update";
    // Still 3 after two requests: a window that is already queued is not queued again and gains no
    // further reference.
    EXPECT_EQ(w.window->getReferenceCount(), 3) << "the application's, the listener's and the queue's";
    Detect::update();
    // The first update empties the queue, so this one must add nothing to the journal.
    Detect::update();
    EXPECT_EQ(m_machine.journal(), syncLines(nullptr, 2)) << "an update's synchronisation has no context";
    // Serving the request gives back the queue's reference; the test's and the listener's remain.
    EXPECT_EQ(w.window->getReferenceCount(), 2);
}

TEST_F(LeftRightDetect, ARequestFromTheClientsThreadIsServedByTheNextUpdate)
{
    REQUIRE_STEREO_DISPLAY();
    m_machine.environment().set("HOLVEK_SYSTEM_CLIENT_DETECT_AFTER", "1");
    Window w(100, 100, 800, 600);
    Detect::initialize(w.window, RECORDER, nullptr);
    m_machine.clearJournal();

    ASSERT_EQ(m_machine.startNotifier(1), 1) << "one client: the detection's";
    // Without this wait the update could run before the request is queued and find nothing to do.
    m_machine.waitForNotifiers();
    Detect::update();
    EXPECT_EQ(m_machine.journal(), syncLines(nullptr, 1));
}

TEST_F(LeftRightDetect, AWindowRegisteredTwiceHasOneListenerAndOneReference)
{
    Window w(100, 100, 800, 600);
    Window second(300, 100, 800, 600);
    Detect::initialize(w.window, RECORDER, nullptr);
    // A later initialize keeps the first plug-in, whatever its type.
    Detect::initialize(w.window, Detect::WINDOW_TYPE_GL, nullptr);
    // This type fails to load when it comes first, as the LibraryMissing case shows. The log check
    // further down thus proves that no second load was tried.
    Detect::initialize(second.window, Detect::WINDOW_TYPE_DIRECT3D10, nullptr);
    // Three calls but two windows: registering the same window again adds neither a listener nor a
    // reference.
    EXPECT_EQ(m_machine.listeners(), 2);
    EXPECT_EQ(w.window->getReferenceCount(), 2);
    EXPECT_EQ(second.window->getReferenceCount(), 2);
    const Lines journal = m_machine.journal();
    EXPECT_EQ(count(journal, "pattern.createInstance"), 1);
    EXPECT_EQ(count(journal, "client.addLeftRightAutoDetectionListener"), 2);
    // A condition instead of a skip, because the listener and reference checks also hold without a
    // stereo display.
    if (m_machine.hasStereoDisplay())
    {
        EXPECT_EQ(count(journal, beginLine(0, 0, 1920, 1080, nullptr)), 3) << "each initialize synchronises";
    }
    EXPECT_FALSE(logged(m_machine.log(), "Could not load plugin")) << m_machine.log();

    Detect::shutdown();
    EXPECT_EQ(w.window->getReferenceCount(), 1);
    EXPECT_EQ(second.window->getReferenceCount(), 1);
    // The plug-in goes last, after the listeners and the client calls that belong to them.
    EXPECT_EQ(m_machine.journal().back(), "pattern.destroyInstance");
}

// A request that no update served still holds its reference at shutdown; shutdown releases it, so
// the window goes when the application lets it go.
TEST_F(LeftRightDetect, ShutdownReleasesAWindowStillQueued)
{
    Window w(100, 100, 800, 600);
    Detect::initialize(w.window, RECORDER, nullptr);
    ASSERT_EQ(m_machine.notify(), 1);
    EXPECT_EQ(w.window->getReferenceCount(), 3);
    Detect::shutdown();
    // Both the listener's and the queue's references are gone, and only the test's is left.
    EXPECT_EQ(w.window->getReferenceCount(), 1);
    // Removes what initialize and shutdown wrote, so that the empty journal speaks for the two
    // late calls alone.
    m_machine.clearJournal();
    Detect::update();
    Detect::sync(w.window, nullptr);
    EXPECT_TRUE(m_machine.journal().empty()) << "nothing after shutdown";
}

// The client's thread keeps asking while the application updates and then shuts down: every request
// lands in the queue under its lock, and none arrives once shutdown has destroyed the client.
TEST_F(LeftRightDetect, ShutdownWhileTheClientsThreadKeepsAsking)
{
    // Detection on the first pass keeps each of the many synchronisations short.
    m_machine.environment().set("HOLVEK_SYSTEM_CLIENT_DETECT_AFTER", "1");
    Window w(100, 100, 800, 600);
    const int clientsBefore = m_machine.liveClients();
    Detect::initialize(w.window, RECORDER, nullptr);
    // Deliberately not waited for: the notifier must still be asking while the updates and the
    // shutdown run. How many requests get served depends on timing, so the test checks only the
    // final counts and not the journal.
    ASSERT_EQ(m_machine.startNotifier(0), 1);
    for (int frame = 0; frame < 50; ++frame)
        Detect::update();
    Detect::shutdown();
    // Shutdown also destroys the client of the display snapshot, so the count returns exactly to
    // where it began.
    EXPECT_EQ(m_machine.liveClients(), clientsBefore);
    EXPECT_EQ(w.window->getReferenceCount(), 1);
}

} // namespace
} // namespace holvek::stereo::test
