/*
 * Checks that text written to standard output between start() and stop() can be read back from a
 * StreamCapture with getBuffer(), whether C or C++ calls wrote it. The usual order is to construct
 * with a pipe size, start, write, stop and then read, so that text still held in a stream buffer
 * has arrived before the read. Two tests nest one capture inside another, the outer one standing
 * in for the console, to see where output goes once the inner one has stopped or been destroyed.
 */
#include "holvek/common/StreamCapture.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

namespace holvek::common
{
namespace
{

const unsigned int PIPE_SIZE = 4096;

// Reads once, so a text longer than size - 1 comes back in pieces over several calls. The '#' fill
// gives the terminator check its meaning: a zero at text[count] must have been written by
// getBuffer or been part of the output.
std::string take(StreamCapture& capture, unsigned int size = 256)
{
    std::string text(size, '#');
    int count = capture.getBuffer(&text[0], size);
    if (count < 0)
        return "<read failed>";
    EXPECT_EQ(text[count], '\0');
    return text.substr(0, count);
}

struct WriterCase
{
    const char* name;
    std::function<void()> write;
    const char* expected;
};

const WriterCase WRITER_CASES[] = {
    {"printf", [] { std::printf("abc"); }, "abc"},
    {"puts_adds_newline", [] { std::puts("line"); }, "line\n"},
    {"fputs_stdout", [] { std::fputs("put", stdout); }, "put"},
    {"fwrite_stdout", [] { std::fwrite("raw\0bytes", 1, 9, stdout); }, "raw"},
    {"cout", [] { std::cout << "cout " << 42; }, "cout 42"},
    {"cout_endl", [] { std::cout << "end" << std::endl; }, "end\n"},
    {"mixed_in_order",
     []
     {
         std::printf("1");
         std::cout << "2";
         std::puts("3");
     },
     "123\n"},
};

class CapturedWriter : public testing::TestWithParam<WriterCase>
{
};

TEST_P(CapturedWriter, OutputIsReadBackWithoutWaitingInABuffer)
{
    const WriterCase& c = GetParam();
    StreamCapture capture(PIPE_SIZE);
    ASSERT_EQ(capture.start(), 0);
    c.write();
    ASSERT_EQ(capture.stop(), 0);
    // fwrite of an embedded zero: the zero ends the text, the count still includes every byte.
    std::string text(64, '#');
    int count = capture.getBuffer(&text[0], 64);
    // c_str() cuts at the first zero. For fwrite_stdout nine bytes are written, "raw" is compared,
    // and the terminator is looked for at text[9].
    EXPECT_EQ(std::string(text.c_str()), c.expected);
    EXPECT_EQ(text[count], '\0');
}

INSTANTIATE_TEST_SUITE_P(StreamCapture, CapturedWriter, testing::ValuesIn(WRITER_CASES), holvek::test::CaseName());

TEST(StreamCapture, SmallBufferReadsInPiecesOfSizeMinusOne)
{
    StreamCapture capture(PIPE_SIZE);
    ASSERT_EQ(capture.start(), 0);
    std::printf("0123456789");
    ASSERT_EQ(capture.stop(), 0);
    // Ten characters through a buffer of 4 leave room for three and the terminator in a read: 3 +
    // 3 + 3 + 1.
    EXPECT_EQ(take(capture, 4), "012");
    EXPECT_EQ(take(capture, 4), "345");
    EXPECT_EQ(take(capture, 4), "678");
    EXPECT_EQ(take(capture, 4), "9");
    // Drained: an empty text at once rather than a wait for output that will not come.
    EXPECT_EQ(take(capture, 4), "");
}

TEST(StreamCapture, NothingCapturedGivesEmptyText)
{
    StreamCapture capture(PIPE_SIZE);
    ASSERT_EQ(capture.start(), 0);
    ASSERT_EQ(capture.stop(), 0);
    // The x fill shows that a terminator is written even when there is nothing to read.
    char text[8] = "xxxxxxx";
    EXPECT_EQ(capture.getBuffer(text, sizeof text), 0);
    EXPECT_STREQ(text, "");
}

TEST(StreamCapture, OutputAfterStopGoesWhereStdoutWentBefore)
{
    // The outer capture stands for the console: what the inner one no longer takes must reach it.
    StreamCapture outer(PIPE_SIZE);
    ASSERT_EQ(outer.start(), 0);
    {
        StreamCapture inner(PIPE_SIZE);
        ASSERT_EQ(inner.start(), 0);
        std::printf("inner");
        ASSERT_EQ(inner.stop(), 0);
        std::printf("after");
        std::cout << "+cout";
        EXPECT_EQ(take(inner), "inner");
    }
    std::printf("!");
    ASSERT_EQ(outer.stop(), 0);
    // "inner" is absent, and the rest keeps its order across printf and cout.
    EXPECT_EQ(take(outer), "after+cout!");
}

TEST(StreamCapture, DestroyedWhileCapturingGivesStdoutBack)
{
    StreamCapture outer(PIPE_SIZE);
    ASSERT_EQ(outer.start(), 0);
    {
        // There is no stop() in this block: the destructor alone has to put standard output back,
        // and the unread text is dropped.
        StreamCapture inner(PIPE_SIZE);
        ASSERT_EQ(inner.start(), 0);
        std::printf("lost with the pipe");
    }
    // Into a pipe whose reader is gone this would fail (or raise SIGPIPE); it must reach the outer one.
    std::printf("kept");
    ASSERT_EQ(outer.stop(), 0);
    EXPECT_EQ(take(outer), "kept");
}

TEST(StreamCapture, CaptureCanBeRepeated)
{
    StreamCapture capture(PIPE_SIZE);
    for (const char* text : {"first", "second"})
    {
        ASSERT_EQ(capture.start(), 0);
        std::printf("%s", text);
        ASSERT_EQ(capture.stop(), 0);
        EXPECT_EQ(take(capture), text);
    }
}

TEST(StreamCapture, MissingBufferIsRefused)
{
    StreamCapture capture(PIPE_SIZE);
    char text[4] = "abc";
    EXPECT_EQ(capture.getBuffer(nullptr, 4), -1);
    EXPECT_EQ(capture.getBuffer(text, 0), -1);
    // A refused call leaves the caller's memory alone, unlike an empty read, which returns 0 and
    // writes a terminator.
    EXPECT_STREQ(text, "abc");
}

} // namespace
} // namespace holvek::common
