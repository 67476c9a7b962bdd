#include "holvek/common/ProfileNode.h"
#include "holvek/common/ProfileIterator.h"
#include "holvek/common/ProfileManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace holvek::common
{
namespace
{

// Two arrays with the same text: equal names, different addresses.
const char DRAW[] = "Draw";
// Two named arrays are distinct objects, whereas equal string literals may share one address.
const char DRAW_AGAIN[] = "Draw";

// Returns the names from the front of the list to the back, so comparing the result checks the
// order as well as the contents.
std::vector<std::string> childNames(const ProfileNode& node)
{
    std::vector<std::string> names;
    for (ProfileNode* child = node.getChild(); child; child = child->getSibling())
        names.push_back(child->getName());
    return names;
}

TEST(ProfileNode, DefaultNodeIsAnEmptyRoot)
{
    ProfileNode root;
    EXPECT_STREQ(root.getName(), "Root");
    EXPECT_EQ(root.getParent(), nullptr);
    EXPECT_EQ(root.getChild(), nullptr);
    EXPECT_EQ(root.getSibling(), nullptr);
    EXPECT_EQ(root.getTotalCalls(), 0);
    EXPECT_EQ(root.getTotalTime(), 0.0);
}

TEST(ProfileNode, SubNodesAreFoundByNamePointer)
{
    ProfileNode root;
    ProfileNode* draw = root.getSubNode(DRAW);
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->getParent(), &root);
    EXPECT_EQ(root.getSubNode(DRAW), draw);

    // The same text at another address is another scope; new nodes go to the front.
    ProfileNode* other = root.getSubNode(DRAW_AGAIN);
    EXPECT_NE(other, draw);
    ProfileNode* update = root.getSubNode("Update");
    EXPECT_EQ(root.getChild(), update);
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"Update", "Draw", "Draw"}));
}

TEST(ProfileNode, RecursiveCallsCountButOnlyTheOutermostIsTimed)
{
    // The profiler clock runs from the first sample of the process on.
    ProfileManager::startProfile("clock");
    ProfileManager::stopProfile();
    ProfileNode root;
    ProfileNode* node = root.getSubNode("Recurse");
    node->start();
    node->start();
    // The first finish only closes the inner call, so it returns false and adds no time, although
    // both calls are already counted.
    EXPECT_FALSE(node->finish());
    EXPECT_EQ(node->getTotalTime(), 0.0);
    EXPECT_EQ(node->getTotalCalls(), 2);
    std::uint64_t started = 0;
    ProfileManager::profileGetTicks(&started);
    std::uint64_t now = started;
    // Without this wait, start and finish could read the same tick and the total would be 0,
    // failing the check for a positive time.
    while (now == started) // until the profiler clock has moved on
        ProfileManager::profileGetTicks(&now);
    EXPECT_TRUE(node->finish());
    EXPECT_GT(node->getTotalTime(), 0.0);
}

std::uint64_t profilerTicks()
{
    std::uint64_t ticks = 0;
    ProfileManager::profileGetTicks(&ticks);
    return ticks;
}

// Measured calls and seconds given by addTotals make one time, which sorting and reset both see.
TEST(ProfileNode, MeasuredTimeAddsToGivenSecondsForSortAndReset)
{
    ProfileManager::startProfile("clock");
    ProfileManager::stopProfile();
    const double rate = ProfileManager::profileGetTickRate();
    const std::uint64_t SPAN = 1000; // ticks every call lasts at least
    ProfileNode root;
    ProfileNode* timed = root.getSubNode("timed");
    ProfileNode* given = root.getSubNode("given"); // first in the list

    const std::uint64_t before = profilerTicks();
    for (int call = 0; call < 3; ++call)
    {
        timed->start();
        const std::uint64_t started = profilerTicks();
        while (profilerTicks() - started < SPAN)
        {
        }
        EXPECT_TRUE(timed->finish());
    }
    const std::uint64_t after = profilerTicks();
    const double measured = timed->getTotalTime();
    // Between the three spans and all the ticks read around them: the seconds are the tick count
    // over the rate, and a division keeps the order of its numerators, so no tolerance is needed.
    EXPECT_GE(measured, 3 * SPAN / rate);
    EXPECT_LE(measured, static_cast<double>(after - before) / rate);
    EXPECT_EQ(timed->getTotalCalls(), 3);

    // Half the measured time, given: the sort sees the measured time as the larger.
    given->addTotals(1, measured / 2);
    root.sortChildren();
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"timed", "given"}));
    timed->addTotals(2, 2.0);
    EXPECT_EQ(timed->getTotalTime(), 2.0 + measured);
    EXPECT_EQ(timed->getTotalCalls(), 5);

    root.getChild()->reset();
    EXPECT_EQ(timed->getTotalTime(), 0.0);
    EXPECT_EQ(given->getTotalTime(), 0.0);
    EXPECT_EQ(timed->getTotalCalls(), 0);
}

TEST(ProfileNode, SortPutsTheLargestTimeFirst)
{
    ProfileNode root;
    // Each new node goes to the front, so before sorting the list reads C, B, A with times 2, 3,
    // 1. The expected B, C, A is therefore neither creation order nor its reverse.
    root.getSubNode("A")->addTotals(1, 1.0);
    root.getSubNode("B")->addTotals(1, 3.0);
    root.getSubNode("C")->addTotals(1, 2.0);
    root.sortChildren();
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(root.getChild()->getParent(), &root);
}

TEST(ProfileNode, ResetClearsSiblingsAndEverythingBelowButNotTheParent)
{
    ProfileNode root;
    root.addTotals(5, 5.0);
    ProfileNode* second = root.getSubNode("second");
    ProfileNode* first = root.getSubNode("first");
    ProfileNode* grandChild = second->getSubNode("grandChild");
    for (ProfileNode* node : {first, second, grandChild})
        node->addTotals(2, 0.5);

    // first was created last and heads the list, so the reset reaches second through the sibling
    // link and grandChild through second. The root keeps its 5 calls because nothing leads
    // upwards.
    first->reset();
    for (ProfileNode* node : {first, second, grandChild})
    {
        EXPECT_EQ(node->getTotalCalls(), 0) << node->getName();
        EXPECT_EQ(node->getTotalTime(), 0.0) << node->getName();
    }
    EXPECT_EQ(root.getTotalCalls(), 5);
    EXPECT_EQ(root.getTotalTime(), 5.0);
}

TEST(ProfileNode, CleanupFreesChildrenAndFollowingSiblings)
{
    ProfileNode root;
    ProfileNode* back = root.getSubNode("back");
    for (const char* name : {"a", "b", "c"})
        back->getSubNode(name)->getSubNode("leaf");
    ProfileNode* front = root.getSubNode("front");
    front->getSubNode("own");
    // The cleanup below reaches back only through this link, so the test stops here if the order
    // differs.
    ASSERT_EQ(front->getSibling(), back);

    // front itself survives and stays linked to the root. The pointer back dangles from here on
    // and must not be used.
    front->cleanupMemory();
    EXPECT_EQ(front->getChild(), nullptr);
    EXPECT_EQ(front->getSibling(), nullptr);
    // back and everything below it are freed with the sibling list (the sanitizer build reports a
    // leak or a double free).
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"front"}));
}

// A hand-built tree with known totals: Top -> {A 1 s, B 3 s, C 2 s}, B -> {B1}.
class ProfileIteratorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // m_root owns the whole tree; m_top is a plain pointer into it, valid as long as m_root
        // lives.
        m_top = m_root.getSubNode("Top");
        m_top->addTotals(1, 7.0);
        m_top->getSubNode("A")->addTotals(1, 1.0);
        m_top->getSubNode("B")->addTotals(2, 3.0);
        m_top->getSubNode("C")->addTotals(3, 2.0);
        m_top->getSubNode("B")->getSubNode("B1")->addTotals(4, 0.5);
    }
    ProfileNode m_root;
    ProfileNode* m_top = nullptr;
};

TEST_F(ProfileIteratorTest, FirstSortsAndWalksTheChildren)
{
    ProfileIterator iterator(m_top);
    EXPECT_STREQ(iterator.getCurrentParentName(), "Top");
    EXPECT_EQ(iterator.getCurrentParentTotalCalls(), 1);
    EXPECT_EQ(iterator.getCurrentParentTotalTime(), 7.0);
    EXPECT_FALSE(iterator.isRoot());
    // Top is the only child of the root, so it has no following sibling.
    EXPECT_FALSE(iterator.isNephew());

    std::vector<std::string> names;
    std::vector<int> calls;
    // first() orders the children by time, 3, 2 and 1 seconds. The call counts 2, 3, 1 follow the
    // same nodes, which shows that whole nodes move and not just their names.
    for (iterator.first(); !iterator.isDone(); iterator.next())
    {
        names.push_back(iterator.getCurrentName());
        calls.push_back(iterator.getCurrentTotalCalls());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(calls, (std::vector<int>{2, 3, 1}));
    // A finished walk answers null and zero.
    EXPECT_EQ(iterator.getCurrentName(), nullptr);
    EXPECT_EQ(iterator.getCurrentTotalCalls(), 0);
    EXPECT_EQ(iterator.getCurrentTotalTime(), 0.0);
}

TEST_F(ProfileIteratorTest, EntersChildrenAndComesBack)
{
    ProfileIterator iterator(m_top);
    // The sort has to come before enterChild, because the index counts along the list: afterwards
    // 0 is B and 2 is A, while in creation order the front would be C.
    iterator.first();
    iterator.enterChild(0);
    EXPECT_STREQ(iterator.getCurrentParentName(), "B");
    EXPECT_TRUE(iterator.isNephew()); // B has a sibling
    EXPECT_STREQ(iterator.getCurrentName(), "B1");
    EXPECT_EQ(iterator.getCurrentTotalTime(), 0.5);

    iterator.enterParent();
    EXPECT_STREQ(iterator.getCurrentParentName(), "Top");
    // Coming back up leaves B, the head of the sorted list, as the current child.
    EXPECT_STREQ(iterator.getCurrentName(), "B");

    iterator.enterChild(2);
    EXPECT_STREQ(iterator.getCurrentParentName(), "A");
    EXPECT_FALSE(iterator.isNephew()); // A is last
    EXPECT_TRUE(iterator.isDone());    // and has no children
}

TEST_F(ProfileIteratorTest, EnteringAMissingChildEndsTheWalkInPlace)
{
    ProfileIterator iterator(m_top);
    // Valid indexes are 0 to 2, so 3 is one past the end and -1 lies below the start. Both passes
    // share one iterator, so -1 is tried on a walk that has already ended.
    for (int index : {3, -1})
    {
        iterator.enterChild(index);
        EXPECT_STREQ(iterator.getCurrentParentName(), "Top") << index;
        EXPECT_TRUE(iterator.isDone()) << index;
    }
}

TEST_F(ProfileIteratorTest, RootStaysWhenEnteringItsParent)
{
    ProfileIterator iterator(&m_root);
    EXPECT_TRUE(iterator.isRoot());
    // The root has no parent to move to, so the iterator stays on it, with the first child Top as
    // the current one.
    iterator.enterParent();
    EXPECT_STREQ(iterator.getCurrentParentName(), "Root");
    EXPECT_STREQ(iterator.getCurrentName(), "Top");
}

} // namespace
} // namespace holvek::common
