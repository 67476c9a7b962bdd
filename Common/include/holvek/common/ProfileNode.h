#pragma once

#include "holvek/common/CommonExport.h"

#include <cstdint>

namespace holvek::common
{

/// One profiled scope under its enclosing scope: calls and seconds of one name in one place of
/// one thread's call tree. A node owns its children, which form a list through their siblings.
/// Nodes are told apart by the address of their name, never by its text.
///
/// Thread safety: single-thread: each thread's samples change the nodes of that thread's own tree;
/// read or change nodes yourself only on the controlling thread while no other thread is inside a
/// sample.
class HV_COMMON_API ProfileNode
{
public:
    /// A node named "Root" with no parent.
    ProfileNode();
    /// name is not copied: it must live as long as the node (a string literal).
    ProfileNode(const char* name, ProfileNode* parent);
    /// Destroys the child list and the sibling list.
    ~ProfileNode();

    ProfileNode(const ProfileNode&) = delete;
    ProfileNode& operator=(const ProfileNode&) = delete;

    /// The child whose name is this very pointer; a new one at the front of the child list when
    /// there is none. Null only when memory runs out.
    ProfileNode* getSubNode(const char* name);

    /// Counts a call; the outermost of nested calls starts the time.
    void start();
    /// Ends a call; the end of the outermost call adds its time. True when no call is open.
    bool finish();

    /// Zero calls and seconds for this node, its siblings and everything below them.
    void reset();
    /// Orders the child list by total time, largest first.
    void sortChildren();
    /// Destroys the child list and the sibling list and forgets them.
    void cleanupMemory();

    /// Adds calls and seconds to the totals, as the profiler's per-name sums do; also lets a tool
    /// merge trees or build one with known times.
    void addTotals(int calls, double seconds);

    /// The tree links: parent, next sibling and first child (null where there is none).
    ///@{
    ProfileNode* getParent() const { return m_parent; }
    ProfileNode* getSibling() const { return m_sibling; }
    ProfileNode* getChild() const { return m_child; }
    ///@}

    /// The name given at construction, the calls counted, and the seconds measured plus those added.
    ///@{
    const char* getName() const { return m_name; }
    int getTotalCalls() const { return m_totalCalls; }
    double getTotalTime() const;
    ///@}

private:
    /// The totals report names and links the per-name nodes itself.
    friend class ProfileManager;

    const char* m_name;
    int m_totalCalls;
    /// Seconds given to addTotals. The calls measured here add up in profiler-clock ticks instead,
    /// turned into seconds only when the time is read: a division on every sample cost nearly half
    /// of what a sample adds to its two clock reads.
    double m_totalTime;
    std::uint64_t m_startTime;
    int m_recursionCounter;
    ProfileNode* m_parent;
    ProfileNode* m_child;
    ProfileNode* m_sibling;
    // Last, so that the members before it keep the places that programs built earlier read inline.
    std::uint64_t m_totalTicks;
};

} // namespace holvek::common
