#include "holvek/common/Log.h"
#include "holvek/common/ProfileManager.h"
#include "holvek/common/ProfileSample.h"

#include "holvek/platform/Thread.h"
#include "holvek/test/FileText.h"
#include "holvek/test/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace holvek::common
{
namespace
{

const std::string P = "[WARN] [HVProfile] ";

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The report goes into a real log file; every test reads back what is on disk.
class ProfileReport : public testing::Test
{
protected:
    void SetUp() override
    {
        ProfileManager::cleanupMemory();
        ASSERT_NE(Log::create(m_path.c_str(), Log::ENTRY_WARNING, false), nullptr);
    }
    void TearDown() override
    {
        Log::close();
        ProfileManager::cleanupMemory();
    }
    std::string report() const { return test::readTextFile(m_path); }

    static void setFrames(int frames)
    {
        ProfileManager::reset();
        for (int i = 0; i < frames; ++i)
            ProfileManager::incrementFrameCounter();
    }

    test::TemporaryFolder m_folder;
    std::string m_path = m_folder.file("profile.log");
};

// Frame -> {A 1 s, B 3 s, C 2 s} with grandchildren, times exact in binary. C's child takes longer
// than C itself, which the report flags.
TEST_F(ProfileReport, KnownTreeGivesTheExactReport)
{
    ProfileNode root;
    ProfileNode* frame = root.getSubNode("Frame");
    frame->addTotals(4, 8.0);
    ProfileNode* a = frame->getSubNode("A");
    ProfileNode* b = frame->getSubNode("B");
    ProfileNode* c = frame->getSubNode("C");
    a->addTotals(1, 1.0);
    b->addTotals(2, 3.0);
    c->addTotals(3, 2.0);
    ProfileNode* a1 = a->getSubNode("A1");
    a1->addTotals(1, 0.5);
    a1->getSubNode("A1a")->addTotals(1, 0.25);
    ProfileNode* b1 = b->getSubNode("B1");
    b1->addTotals(2, 1.5);
    b1->getSubNode("B1a")->addTotals(1, 0.25);
    b->getSubNode("B2")->addTotals(1, 0.75);
    ProfileNode* c1 = c->getSubNode("C1");
    c1->addTotals(5, 2.5);
    c1->getSubNode("C1a")->addTotals(1, 0.5);
    setFrames(2);

    ProfileIterator iterator(frame);
    std::string indent;
    ProfileManager::dumpRecursive(&iterator, indent);
    EXPECT_EQ(indent, "");

    // Sections below a child that has a later sibling carry "|  ", below the last child "   ".
    const std::string expected =
        P + "|---------------------------------\n" + P + "Profiling: Frame (total running time: 8.000000 s) ---\n" + P +
        "0 -- B (37.500000 %) :: 1.500000 s / frame (2 calls)\n" + P +
        "1 -- C (25.000000 %) :: 1.000000 s / frame (3 calls)\n" + P +
        "2 -- A (12.500000 %) :: 0.500000 s / frame (1 calls)\n" + P + "Unaccounted: (25.000000 %) :: 2.000000 s\n" +
        P + "   |---------------------------------\n" + P + "   Profiling: B (total running time: 3.000000 s) ---\n" +
        P + "   0 -- B1 (50.000000 %) :: 0.750000 s / frame (2 calls)\n" + P +
        "   1 -- B2 (25.000000 %) :: 0.375000 s / frame (1 calls)\n" + P +
        "   Unaccounted: (25.000000 %) :: 0.750000 s\n" + P + "   |  |---------------------------------\n" + P +
        "   |  Profiling: B1 (total running time: 1.500000 s) ---\n" + P +
        "   |  0 -- B1a (16.666667 %) :: 0.125000 s / frame (1 calls)\n" + P +
        "   |  Unaccounted: (83.333333 %) :: 1.250000 s\n" + P + "   |---------------------------------\n" + P +
        "   Profiling: C (total running time: 2.000000 s) ---\n" + P +
        "   0 -- C1 (125.000000 %) :: 1.250000 s / frame (5 calls)\n" + P + "   what's wrong\n" + P +
        "   Unaccounted: (-25.000000 %) :: -0.500000 s\n" + P + "   |  |---------------------------------\n" + P +
        "   |  Profiling: C1 (total running time: 2.500000 s) ---\n" + P +
        "   |  0 -- C1a (20.000000 %) :: 0.250000 s / frame (1 calls)\n" + P +
        "   |  Unaccounted: (80.000000 %) :: 2.000000 s\n" + P + "   |---------------------------------\n" + P +
        "   Profiling: A (total running time: 1.000000 s) ---\n" + P +
        "   0 -- A1 (50.000000 %) :: 0.250000 s / frame (1 calls)\n" + P +
        "   Unaccounted: (50.000000 %) :: 0.500000 s\n" + P + "      |---------------------------------\n" + P +
        "      Profiling: A1 (total running time: 0.500000 s) ---\n" + P +
        "      0 -- A1a (50.000000 %) :: 0.125000 s / frame (1 calls)\n" + P +
        "      Unaccounted: (50.000000 %) :: 0.250000 s\n";
    EXPECT_EQ(report(), expected);
}

TEST_F(ProfileReport, ZeroParentTimeAndNoFramesHaveDefinedText)
{
    ProfileNode root;
    ProfileNode* idle = root.getSubNode("Idle");
    idle->getSubNode("Poll")->addTotals(1, 0.5);
    setFrames(0);

    ProfileIterator iterator(idle);
    std::string indent = "> ";
    ProfileManager::dumpRecursive(&iterator, indent);
    EXPECT_EQ(indent, "> ");
    // No share of a zero time; seconds per frame over no frames are infinite.
    EXPECT_EQ(report(), P + "> |---------------------------------\n" + P +
                            "> Profiling: Idle (total running time: 0.000000 s) ---\n" + P +
                            "> 0 -- Poll (0.000000 %) :: inf s / frame (1 calls)\n" + P + "> what's wrong\n" + P +
                            "> Unaccounted: (0.000000 %) :: -0.500000 s\n");
}

TEST_F(ProfileReport, NodeWithoutChildrenWritesNothing)
{
    ProfileNode root;
    ProfileIterator iterator(root.getSubNode("Leaf"));
    std::string indent;
    ProfileManager::dumpRecursive(&iterator, indent);
    ProfileManager::dumpRecursive(nullptr, indent);
    EXPECT_EQ(report(), "");
}

// Each "Statistics for thread" header followed directly by the empty line (no tree anywhere), in
// ascending order of the thread ids.
void expectOnlyEmptyThreadSections(const std::vector<std::string>& lines)
{
    ASSERT_EQ(lines.size() % 2, 0u);
    std::vector<unsigned int> ids;
    for (std::size_t i = 0; i < lines.size(); i += 2)
    {
        std::smatch match;
        ASSERT_TRUE(
            std::regex_match(lines[i], match, std::regex(R"(\[WARN\] \[HVProfile\] Statistics for thread (-?\d+):)")))
            << lines[i];
        ids.push_back(static_cast<unsigned int>(std::strtol(match[1].str().c_str(), nullptr, 10)));
        EXPECT_EQ(lines[i + 1], P);
    }
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
}

TEST_F(ProfileReport, NoSamplesGiveOnlyThreadHeaders)
{
    // This thread has a root, so there is at least one section.
    ProfileManager::releaseIterator(ProfileManager::getIterator(platform::currentThreadId()));
    ProfileManager::dumpAll();
    std::vector<std::string> lines = splitLines(report());
    ASSERT_FALSE(lines.empty());
    ASSERT_NO_FATAL_FAILURE(expectOnlyEmptyThreadSections(lines));
    std::string header =
        P + "Statistics for thread " + std::to_string(static_cast<int>(platform::currentThreadId())) + ":";
    EXPECT_NE(std::find(lines.begin(), lines.end(), header), lines.end());
}

// Times come from the clock: every "%.6f" number is replaced by "#".
std::string masked(const std::string& line)
{
    static const std::regex number(R"(-?\d+\.\d{6})");
    return std::regex_replace(line, number, "#");
}

// The "s / frame" seconds of a child line, or -1.
double secondsOf(const std::string& line)
{
    static const std::regex perFrame(R"(:: (-?\d+\.\d{6}) s / frame)");
    std::smatch match;
    return std::regex_search(line, match, perFrame) ? std::strtod(match[1].str().c_str(), nullptr) : -1.0;
}

void updateFrames(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        ProfileSample update("Update");
        ProfileSample physics("Physics");
    }
}

TEST_F(ProfileReport, ThreeThreadsThenTotalsPerName)
{
    setFrames(1);
    const int THREADS = 3;
    std::vector<unsigned int> ids(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
    {
        threads.emplace_back(
            [&ids, t]
            {
                ids[t] = platform::currentThreadId();
                updateFrames(t + 1);
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    ProfileManager::dumpAll();
    std::vector<std::string> lines = splitLines(report());

    // Split into the thread sections (each ends with the empty line) and the totals after them.
    std::vector<std::string> others;
    std::vector<std::vector<std::string>> ours(THREADS);
    std::size_t at = 0;
    while (at < lines.size() && lines[at].rfind(P + "Statistics for thread ", 0) == 0)
    {
        std::size_t end = std::find(lines.begin() + at, lines.end(), P) - lines.begin();
        ASSERT_LT(end, lines.size()) << "section without its empty line";
        std::vector<std::string> section(lines.begin() + at, lines.begin() + end + 1);
        auto ourThread = std::find_if(
            ids.begin(), ids.end(),
            [&](unsigned int id)
            { return section[0] == P + "Statistics for thread " + std::to_string(static_cast<int>(id)) + ":"; });
        if (ourThread == ids.end())
            others.insert(others.end(), section.begin(), section.end());
        else
            ours[ourThread - ids.begin()] = section;
        at = end + 1;
    }
    std::vector<std::string> totals(lines.begin() + at, lines.end());

    // Threads of earlier tests (and this one) sampled nothing since the trees were freed.
    ASSERT_NO_FATAL_FAILURE(expectOnlyEmptyThreadSections(others));

    double updateSum = 0.0;
    double physicsSum = 0.0;
    for (int t = 0; t < THREADS; ++t)
    {
        std::string calls = std::to_string(t + 1);
        std::vector<std::string> expected = {
            P + "Statistics for thread " + std::to_string(static_cast<int>(ids[t])) + ":",
            P + "|---------------------------------",
            P + "Profiling: Root (total running time: # s) ---",
            P + "0 -- Update (# %) :: # s / frame (" + calls + " calls)",
            P + "Unaccounted: (# %) :: # s",
            P + "   |---------------------------------",
            P + "   Profiling: Update (total running time: # s) ---",
            P + "   0 -- Physics (# %) :: # s / frame (" + calls + " calls)",
            P + "   Unaccounted: (# %) :: # s",
            P,
        };
        ASSERT_EQ(ours[t].size(), expected.size()) << "thread " << t;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(masked(ours[t][i]), expected[i]) << "thread " << t << ", line " << i;
        updateSum += secondsOf(ours[t][3]);
        physicsSum += secondsOf(ours[t][7]);
    }

    // Nested names are counted in both sums, so whether they exceed the running time depends on the
    // clock: that one line is left out. A tie keeps "Update" first (the list starts in reverse name
    // order and the sort keeps equal times in place); otherwise it holds the longer time anyway.
    totals.erase(std::remove(totals.begin(), totals.end(), P + "what's wrong"), totals.end());
    std::vector<std::string> expectedTotals = {
        P + "|---------------------------------",
        P + "Profiling: Totals (total running time: # s) ---",
        P + "0 -- Update (# %) :: # s / frame (6 calls)",
        P + "1 -- Physics (# %) :: # s / frame (6 calls)",
        P + "Unaccounted: (# %) :: # s",
    };
    ASSERT_EQ(totals.size(), expectedTotals.size());
    for (std::size_t i = 0; i < totals.size(); ++i)
        EXPECT_EQ(masked(totals[i]), expectedTotals[i]) << "totals line " << i;
    // Each printed value is rounded to a microsecond: four roundings apart at most.
    const double ROUNDING = 4 * 0.5e-6;
    EXPECT_NEAR(secondsOf(totals[2]), updateSum, ROUNDING);
    EXPECT_NEAR(secondsOf(totals[3]), physicsSum, ROUNDING);
}

TEST_F(ProfileReport, WithoutALogNothingIsWritten)
{
    {
        ProfileSample sample("unlogged");
    }
    Log::close();
    ProfileManager::dumpAll();
    EXPECT_EQ(report(), "");
}

} // namespace
} // namespace holvek::common
