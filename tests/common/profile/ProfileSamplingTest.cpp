/*
 * Records scopes with ProfileSample and renders the resulting call trees as short strings, so a
 * test can compare a whole tree in one assertion. describeThread fetches an iterator for one
 * thread's root and describe walks it recursively. The trees are held behind ProfileManager's
 * static functions and outlast a test, so the fixture empties them before and after each body. A
 * sample closes at the end of its scope, so the bare braces in the tests decide what nests in
 * what.
 */
#include "holvek/common/ProfileManager.h"
#include "holvek/common/ProfileSample.h"

#include "holvek/platform/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace holvek::common
{
namespace
{

// "name(calls)" for every child of the iterator's parent, in list order (newest first), each
// followed by its own children in braces. The iterator stands on the parent, at its first child.
std::string describe(ProfileIterator& iterator)
{
    // Names and counts are gathered before any descent, because entering a child moves this same
    // iterator and would lose the place among the siblings.
    std::vector<std::pair<std::string, int>> children;
    for (; !iterator.isDone(); iterator.next())
        children.emplace_back(iterator.getCurrentName(), iterator.getCurrentTotalCalls());
    std::string text;
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        text += (i ? " " : "") + children[i].first + "(" + std::to_string(children[i].second) + ")";
        // The recursive call enters and leaves equally often, so it ends on this child and a
        // single enterParent returns to the parent.
        iterator.enterChild(static_cast<int>(i));
        // A childless node is done at once and gets no braces: Draw(1), not Draw(1){}.
        if (!iterator.isDone())
            text += "{" + describe(iterator) + "}";
        iterator.enterParent();
    }
    return text;
}

std::string describeThread(unsigned int threadId)
{
    // releaseIterator is the deleter, so the iterator goes back on every path; unique_ptr skips
    // the deleter for a null pointer.
    std::unique_ptr<ProfileIterator, void (*)(ProfileIterator*)> iterator(ProfileManager::getIterator(threadId),
                                                                          ProfileManager::releaseIterator);
    return iterator ? describe(*iterator) : "<no iterator>";
}

// Every test starts from empty trees (the roots of earlier threads stay, childless).
class ProfileSampling : public testing::Test
{
protected:
    void SetUp() override { ProfileManager::cleanupMemory(); }
    void TearDown() override { ProfileManager::cleanupMemory(); }
    const unsigned int m_thread = platform::currentThreadId();
};

// Physics closes before Draw opens, so both become children of Update, and newest-first order
// lists Draw ahead of Physics.
void frame()
{
    ProfileSample update("Update");
    {
        ProfileSample physics("Physics");
    }
    ProfileSample draw("Draw");
}

TEST_F(ProfileSampling, NestedSamplesBuildTheTreeAndReuseNodes)
{
    frame();
    EXPECT_EQ(describeThread(m_thread), "Update(1){Draw(1) Physics(1)}");
    frame();
    frame();
    EXPECT_EQ(describeThread(m_thread), "Update(3){Draw(3) Physics(3)}");
}

// Opens depth + 1 samples inside one another; recurse(4) gives 5 calls.
void recurse(int depth)
{
    ProfileSample sample("recurse");
    if (depth > 0)
        recurse(depth - 1);
}

TEST_F(ProfileSampling, RecursionStaysOnOneNode)
{
    recurse(4);
    EXPECT_EQ(describeThread(m_thread), "recurse(5)");
    // Closed completely: the next sample is a sibling, not a child.
    {
        ProfileSample after("after");
    }
    std::string tree = describeThread(m_thread);
    EXPECT_NE(tree.find("after(1)"), std::string::npos) << tree;
    EXPECT_EQ(tree.find('{'), std::string::npos) << tree;
}

// Two named arrays have different addresses, while two equal string literals may be merged into
// one.
const char LOAD[] = "Load";
const char LOAD_AGAIN[] = "Load";

TEST_F(ProfileSampling, EqualTextsAtTwoAddressesAreTwoScopes)
{
    {
        ProfileSample first(LOAD);
    }
    {
        ProfileSample second(LOAD_AGAIN);
    }
    EXPECT_EQ(describeThread(m_thread), "Load(1) Load(1)");
}

TEST_F(ProfileSampling, UnbalancedStopOnAnEmptyTreeMovesNothing)
{
    ProfileManager::stopProfile();
    ProfileManager::stopProfile();
    {
        ProfileSample sample("balanced");
    }
    EXPECT_EQ(describeThread(m_thread), "balanced(1)");
}

TEST_F(ProfileSampling, RootsKeepTheirPlaceWhileThreadsAreAdded)
{
    // Taken while the root is still childless, hence the first() below before the iterator is
    // asked about samples added since.
    std::unique_ptr<ProfileIterator, void (*)(ProfileIterator*)> early(ProfileManager::getIterator(m_thread),
                                                                       ProfileManager::releaseIterator);
    {
        ProfileSample open("open");
        // Hundreds of roots appear while a sample of this thread points at its root as parent.
        for (unsigned int id = 0; id < 300; ++id)
            ProfileManager::releaseIterator(ProfileManager::getIterator(0x7ff00000u + id));
    }
    {
        ProfileSample next("next");
    }
    EXPECT_EQ(describeThread(m_thread), "next(1) open(1)");
    // An iterator taken before the map grew still stands on the same root.
    EXPECT_STREQ(early->getCurrentParentName(), "Root");
    early->first();
    EXPECT_FALSE(early->isDone());
}

TEST_F(ProfileSampling, ThreadsSamplingAtOnceKeepSeparateTrees)
{
    const int THREADS = 4;
    const int FRAMES = 500;
    std::vector<unsigned int> ids(THREADS);
    std::atomic<int> ready(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                // Each thread writes its own element of a vector sized beforehand, so the writes
                // need no lock; join makes them visible to the checks.
                ids[t] = platform::currentThreadId();
                ++ready;
                // Spins until all four threads have arrived, so that their sampling overlaps.
                while (ready.load() < THREADS)
                {
                }
                // The counts differ per thread, 500 to 503, so calls booked on another thread's
                // tree would change the text.
                for (int i = 0; i < FRAMES + t; ++i)
                    frame();
                // Threads 1 and 3 get a second top-level node, so the checks search for parts of
                // the text.
                if (t % 2)
                    recurse(2);
            });
    }
    for (std::thread& thread : threads)
        thread.join();

    for (int t = 0; t < THREADS; ++t)
    {
        std::string calls = std::to_string(FRAMES + t);
        std::string expected = "Update(" + calls + "){Draw(" + calls + ") Physics(" + calls + ")}";
        std::string tree = describeThread(ids[t]);
        if (t % 2)
        {
            EXPECT_NE(tree.find("recurse(3)"), std::string::npos) << tree;
        }
        EXPECT_NE(tree.find(expected), std::string::npos) << "thread " << t << ": " << tree;
    }
    // The controlling thread sampled nothing.
    EXPECT_EQ(describeThread(m_thread), "");
}

TEST_F(ProfileSampling, ResetClearsOnlyTheCallingThread)
{
    unsigned int worker = 0;
    std::thread(
        [&]
        {
            worker = platform::currentThreadId();
            frame();
        })
        .join();
    frame();
    ProfileManager::incrementFrameCounter();
    ProfileManager::incrementFrameCounter();
    // The fixture makes no reset() call, so earlier frames may be included and only a lower bound
    // is checked.
    EXPECT_GE(ProfileManager::getFrameCountSinceReset(), 2);

    ProfileManager::reset();
    EXPECT_EQ(ProfileManager::getFrameCountSinceReset(), 0);
    EXPECT_GE(ProfileManager::getTimeSinceReset(), 0.0);
    // Nodes survive the reset with zero counts, while the worker's tree keeps its 1.
    EXPECT_EQ(describeThread(m_thread), "Update(0){Draw(0) Physics(0)}");
    EXPECT_EQ(describeThread(worker), "Update(1){Draw(1) Physics(1)}");
}

TEST(ProfileClock, TicksAdvanceAtTheTickRate)
{
    {
        ProfileSample started("clock"); // the clock runs from the first sample on
    }
    EXPECT_GT(ProfileManager::profileGetTickRate(), 0.0);
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    ProfileManager::profileGetTicks(&first);
    ProfileManager::profileGetTicks(&second);
    EXPECT_GE(second, first);
    ProfileManager::profileGetTicks(nullptr);
    ProfileManager::releaseIterator(nullptr);
    // This test has no fixture, so it empties the trees itself.
    ProfileManager::cleanupMemory();
}

} // namespace
} // namespace holvek::common
