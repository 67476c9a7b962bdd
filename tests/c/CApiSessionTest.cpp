// A whole session through the C interface, from a program compiled as C, against the same session
// through the kit's C++ classes: every pose, matrix, bound and eye position must be the same value.

#include "SessionFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace holvek::capi::test
{

namespace
{

// A program's output with Windows' line ends made plain newlines.
std::string withoutCarriageReturns(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

std::vector<std::string> tokensOf(const std::string& line)
{
    std::vector<std::string> tokens;
    std::istringstream stream(line);
    std::string token;
    while (stream >> token)
        tokens.push_back(token);
    return tokens;
}

bool numberOf(const std::string& token, double& value)
{
    char* end = nullptr;
    value = std::strtod(token.c_str(), &end);
    return end && *end == '\0' && end != token.c_str();
}

// Two records agree when their words are the same and their numbers the same value. The numbers
// are compared exactly: both programs run the same computations of one build of the kit on the same
// inputs, and the C interface only copies the results, so any difference is a fault. (They are
// compared as numbers, not as text, because the C program prints through the C runtime's printf and
// the reference through libstdc++'s, which on Windows write exponents differently.)
bool sameRecord(const std::string& expected, const std::string& actual)
{
    const std::vector<std::string> a = tokensOf(expected), b = tokensOf(actual);
    if (a.size() != b.size())
        return false;
    for (std::size_t index = 0; index < a.size(); ++index)
    {
        double x = 0.0, y = 0.0;
        const bool numbers = numberOf(a[index], x) && numberOf(b[index], y);
        if (numbers ? !(x == y || (x != x && y != y)) : a[index] != b[index])
            return false;
    }
    return true;
}

class CApiSession : public testing::Test
{
protected:
    SessionMachine m_session;
};

TEST_F(CApiSession, TheCProgramReadsWhatTheKitsClassesGive)
{
    std::string expected, actual;
    ASSERT_EQ(m_session.run(HOLVEK_CAPI_REFERENCE_PROGRAM, expected), 0) << expected;
    ASSERT_EQ(m_session.run(HOLVEK_CAPI_SESSION_PROGRAM, actual), 0) << actual;
    expected = withoutCarriageReturns(expected);
    actual = withoutCarriageReturns(actual);

    const std::vector<std::string> want = linesOf(expected), got = linesOf(actual);
    // The session is what it should be: the demo's settings load, the tracker's two targets are
    // found and every frame reads a head pose.
    EXPECT_EQ(want.front(), "settings 0");
    EXPECT_NE(expected.find("head Glasses id 0 role 0 device Simulated"), std::string::npos) << expected;
    EXPECT_NE(expected.find("stylus Stylus id 1 role 1 device Simulated"), std::string::npos) << expected;
    EXPECT_NE(expected.find("frame 5\nhead-new 1"), std::string::npos) << expected;
    EXPECT_NE(expected.find("plugin-state 1 reason \"\" file "), std::string::npos) << expected;
    ASSERT_EQ(got.size(), want.size()) << actual;
    for (std::size_t index = 0; index < want.size(); ++index)
        EXPECT_TRUE(sameRecord(want[index], got[index]))
            << "line " << index + 1 << "\n  C++: " << want[index] << "\n  C:   " << got[index];
}

#if !defined(_WIN32)
// The demo's panel, as the DRM tree gives it, with the placement of the demo's settings.
TEST_F(CApiSession, TheDisplayIsTheDemosStereoPanel)
{
    std::string actual;
    ASSERT_EQ(m_session.run(HOLVEK_CAPI_SESSION_PROGRAM, actual), 0) << actual;
    EXPECT_NE(actual.find("displays 1\ndisplay 0 id 1 rect 0 0 1920 1080 stereo 1 edid HVK2401\n"
                          "placement 0.521000028 0.293000013 0 -0.330000013 -0.215000004 -60 0\n"),
              std::string::npos)
        << actual;
}
#endif

} // namespace

} // namespace holvek::capi::test
