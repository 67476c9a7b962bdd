/*
 * Pins down what Error::reportFailure returns, prints and hands to a message handler, and how the
 * switch per id, the switch for all ids and the handler per type change that. What the default
 * handlers print is collected by captureStandardOutput, which runs a report inside a
 * StreamCapture; the other route is recordReport, which appends to g_reports. Handlers, switches
 * and g_reports outlive a single test, so the fixture empties the list before a test and resets
 * the handlers and switches after it. A true result means that the report was let through, even to
 * a null handler; false means that it was switched off or its type was refused.
 */
#include "holvek/common/Error.h"
#include "holvek/common/StreamCapture.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace holvek::common
{
namespace
{

// A copy of one handler call. It owns its strings, so a test can look at them after reportFailure
// has returned, whatever became of the pointers.
struct Report
{
    int id;
    std::string file;
    int line;
    // Tells a null message from an empty one; message is "" for both.
    bool hasMessage;
    std::string message;
};

std::vector<Report> g_reports;

void recordReport(int id, const char* file, int line, const char* message)
{
    // Null pointers are replaced first, because building a std::string from null is undefined
    // behaviour.
    g_reports.push_back({id, file ? file : "", line, message != nullptr, message ? message : ""});
}

// Error's state is process-wide: every test leaves it as the process started.
class ErrorTest : public testing::Test
{
protected:
    void SetUp() override { g_reports.clear(); }
    void TearDown() override
    {
        Error::resetMessageHandler(Error::TYPE_WARN);
        Error::resetMessageHandler(Error::TYPE_ASSERT);
        Error::setAllEnabled(true);
        // The ids these tests pass to setEnabled. A test that switches off another id has to add
        // it here: setAllEnabled(true) does not undo a single switch, so the id would stay silent
        // for later tests in the process.
        for (int id : {7, 8})
            Error::setEnabled(id, true);
    }
};

// What the default handlers print to standard output while the report runs.
template <typename Action> std::string captureStandardOutput(Action report, bool* result = nullptr)
{
    StreamCapture capture(65536);
    // Failures come back as text in angle brackets that matches no expected output, so the
    // comparison fails and shows the reason. After a failed start the report is not run and
    // *result keeps the caller's value.
    if (capture.start() != 0)
        return "<capture failed>";
    bool reported = report();
    capture.stop();
    if (result)
        *result = reported;
    // A single read returns at most 4095 characters, far more than the two short lines a report
    // prints here.
    char text[4096];
    return capture.getBuffer(text, sizeof text) < 0 ? "<read failed>" : text;
}

struct PrintedCase
{
    const char* name;
    Error::Type type;
    int id;
    const char* message; // null: the report has no format
    const char* expected;
};

// File name and line are fixed by the test. The id is shown as eight hex digits: 0x1f is padded to
// 0x0000001f.
const PrintedCase PRINTED_CASES[] = {
    {"assertion", Error::TYPE_ASSERT, 7, "near 5 > far 1",
     "HV_ASSERT (0x00000007): near 5 > far 1\nFound at Frustum.cpp, line 42.\n"},
    {"warning", Error::TYPE_WARN, 0x1f, "stale pose",
     "HV_WARN (0x0000001f): stale pose\nFound at Frustum.cpp, line 42.\n"},
    // "%#.8x" adds 0x only to a nonzero value.
    {"id_zero_has_no_0x", Error::TYPE_WARN, 0, "zero", "HV_WARN (00000000): zero\nFound at Frustum.cpp, line 42.\n"},
    {"negative_id_as_bit_pattern", Error::TYPE_ASSERT, -1, "minus one",
     "HV_ASSERT (0xffffffff): minus one\nFound at Frustum.cpp, line 42.\n"},
    {"lower_case_hex_digits", Error::TYPE_ASSERT, 0xABCDEF, "",
     "HV_ASSERT (0x00abcdef): \nFound at Frustum.cpp, line 42.\n"},
    {"null_format_prints_prefix_and_location", Error::TYPE_WARN, 8, nullptr,
     "HV_WARN (0x00000008): \nFound at Frustum.cpp, line 42.\n"},
};

class DefaultHandlerOutput : public ErrorTest, public testing::WithParamInterface<PrintedCase>
{
};

TEST_P(DefaultHandlerOutput, PrintsPrefixMessageAndLocation)
{
    const PrintedCase& c = GetParam();
    // Starts at the opposite of what is expected, so a report that did not run cannot pass.
    bool result = false;
    std::string printed = captureStandardOutput(
        [&]
        {
            // The message is an argument of "%s" and not the format itself, so a percent sign in a
            // row would be printed as it is. A null message needs its own call, since the case is
            // about a missing format and not about a null argument.
            return c.message ? Error::reportFailure(c.type, c.id, "Frustum.cpp", 42, "%s", c.message)
                             : Error::reportFailure(c.type, c.id, "Frustum.cpp", 42, nullptr);
        },
        &result);
    EXPECT_TRUE(result);
    EXPECT_EQ(printed, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Error, DefaultHandlerOutput, testing::ValuesIn(PRINTED_CASES), holvek::test::CaseName());

TEST_F(ErrorTest, HandlerReceivesFormattedMessageAndLocation)
{
    Error::setMessageHandler(Error::TYPE_ASSERT, recordReport);
    EXPECT_TRUE(Error::reportFailure(Error::TYPE_ASSERT, 12, "Pose.cpp", 9, "%d|%u|%ld|%s|%c|%x|%o|%.3f|%e|%5s|%-3d|%%",
                                     -4, 5u, 6L, "six", 'c', 255, 8, 0.5, 1000.0, "ab", 7));
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].id, 12);
    EXPECT_EQ(g_reports[0].file, "Pose.cpp");
    EXPECT_EQ(g_reports[0].line, 9);
    // Among the less obvious ones, 255 in hex is ff, 8 in octal is 10, %5s puts three blanks
    // before "ab" and %-3d puts two after 7.
    EXPECT_EQ(g_reports[0].message, "-4|5|6|six|c|ff|10|0.500|1.000000e+03|   ab|7  |%");
}

TEST_F(ErrorTest, LongMessageIsCutTo1023Characters)
{
    Error::setMessageHandler(Error::TYPE_WARN, recordReport);
    std::string longText(5000, 'q');
    EXPECT_TRUE(Error::reportFailure(Error::TYPE_WARN, 1, "f", 1, "<%s>", longText.c_str()));
    ASSERT_EQ(g_reports.size(), 1u);
    // The '<' and 1022 of the 5000 q's make 1023 characters; the closing '>' falls beyond the cut.
    EXPECT_EQ(g_reports[0].message, "<" + std::string(1022, 'q'));
}

TEST_F(ErrorTest, NullFormatGivesHandlerNullMessage)
{
    Error::setMessageHandler(Error::TYPE_ASSERT, recordReport);
    const char* noFormat = nullptr;
    EXPECT_TRUE(Error::reportFailure(Error::TYPE_ASSERT, 3, "f", 2, noFormat));
    ASSERT_EQ(g_reports.size(), 1u);
    // A handler of one's own sees the null itself, while the default handler prints an empty
    // message for the same call.
    EXPECT_FALSE(g_reports[0].hasMessage);
}

TEST_F(ErrorTest, DisabledIdReportsNothingUntilEnabledAgain)
{
    Error::setEnabled(7, false);
    bool result = true;
    EXPECT_EQ(captureStandardOutput([] { return Error::reportFailure(Error::TYPE_ASSERT, 7, "f", 1, "off"); }, &result),
              "");
    EXPECT_FALSE(result);

    // Other ids stay on, and switching an id off twice or on when it is on changes nothing.
    Error::setMessageHandler(Error::TYPE_ASSERT, recordReport);
    Error::setEnabled(7, false);
    Error::setEnabled(8, true);
    EXPECT_TRUE(Error::reportFailure(Error::TYPE_ASSERT, 8, "f", 1, "on"));
    EXPECT_FALSE(Error::reportFailure(Error::TYPE_ASSERT, 7, "f", 1, "off"));

    // One switch-on is enough after two switch-offs, so the state is a flag and not a count.
    Error::setEnabled(7, true);
    EXPECT_TRUE(Error::reportFailure(Error::TYPE_ASSERT, 7, "f", 1, "on again"));
    ASSERT_EQ(g_reports.size(), 2u);
    EXPECT_EQ(g_reports[1].message, "on again");
}

TEST_F(ErrorTest, AllDisabledSilencesEveryIdAndKeepsSingleSwitches)
{
    Error::setMessageHandler(Error::TYPE_WARN, recordReport);
    // Switched off singly before everything goes off, so that the last report can show whether
    // setAllEnabled(true) leaves this switch alone.
    Error::setEnabled(7, false);
    Error::setAllEnabled(false);
    EXPECT_FALSE(Error::reportFailure(Error::TYPE_WARN, 8, "f", 1, "x"));
    EXPECT_FALSE(Error::reportFailure(Error::TYPE_WARN, 0, "f", 1, "x"));
    Error::setAllEnabled(true);
    EXPECT_TRUE(Error::reportFailure(Error::TYPE_WARN, 8, "f", 1, "x"));
    EXPECT_FALSE(Error::reportFailure(Error::TYPE_WARN, 7, "f", 1, "x"));
    EXPECT_EQ(g_reports.size(), 1u);
}

TEST_F(ErrorTest, HandlersArePerTypeAndResetRestoresPrinting)
{
    Error::setMessageHandler(Error::TYPE_WARN, recordReport);
    EXPECT_EQ(captureStandardOutput([] { return Error::reportFailure(Error::TYPE_ASSERT, 1, "a.cpp", 3, "assert"); }),
              "HV_ASSERT (0x00000001): assert\nFound at a.cpp, line 3.\n");
    // The recording handler takes the place of the printing one, so the report lands in g_reports
    // and the captured text is empty.
    EXPECT_EQ(captureStandardOutput([] { return Error::reportFailure(Error::TYPE_WARN, 1, "a.cpp", 3, "warn"); }), "");
    ASSERT_EQ(g_reports.size(), 1u);

    Error::resetMessageHandler(Error::TYPE_WARN);
    EXPECT_EQ(captureStandardOutput([] { return Error::reportFailure(Error::TYPE_WARN, 1, "a.cpp", 3, "warn"); }),
              "HV_WARN (0x00000001): warn\nFound at a.cpp, line 3.\n");
    // Still one: the warning after the reset was printed and not recorded.
    EXPECT_EQ(g_reports.size(), 1u);
}

TEST_F(ErrorTest, NullHandlerSilencesTypeButReportStillSucceeds)
{
    // Null means silence, not a return to printing, which is what resetMessageHandler is for.
    Error::setMessageHandler(Error::TYPE_ASSERT, nullptr);
    bool result = false;
    EXPECT_EQ(captureStandardOutput([] { return Error::reportFailure(Error::TYPE_ASSERT, 2, "f", 1, "x"); }, &result),
              "");
    EXPECT_TRUE(result);
}

TEST_F(ErrorTest, ValuesOutsideTypeAreRefused)
{
    const Error::Type unknown = static_cast<Error::Type>(2);
    // That the set and reset calls are ignored shows in what follows: nothing is recorded, and a
    // warning still prints.
    Error::setMessageHandler(unknown, recordReport);
    Error::resetMessageHandler(unknown);
    EXPECT_FALSE(Error::reportFailure(unknown, 1, "f", 1, "x"));
    EXPECT_FALSE(Error::reportFailure(static_cast<Error::Type>(-1), 1, "f", 1, "x"));
    EXPECT_TRUE(g_reports.empty());
    // The two real types still print.
    EXPECT_EQ(captureStandardOutput([] { return Error::reportFailure(Error::TYPE_WARN, 4, "f", 1, "x"); }),
              "HV_WARN (0x00000004): x\nFound at f, line 1.\n");
}

} // namespace
} // namespace holvek::common
