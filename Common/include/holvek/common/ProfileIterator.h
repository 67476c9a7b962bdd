#pragma once

#include "holvek/common/CommonExport.h"

namespace holvek::common
{

class ProfileNode;

/// Walks a profile tree: it stands on a parent node and steps through that node's children.
///
/// Thread safety: single-thread: like everything of the profiler but startProfile and stopProfile,
/// it belongs to the controlling thread while no other thread is inside a sample.
class HV_COMMON_API ProfileIterator
{
public:
    /// On start, at its first child. ProfileManager::getIterator gives one on a thread's root;
    /// any other tree (a merged or hand-built one) may be walked too.
    explicit ProfileIterator(ProfileNode* start);

    /// Sorts the parent's children by time, largest first, and goes to the first.
    void first();
    /// Goes to the next child; nothing when the walk is over.
    void next();
    /// No current child: the walk through the children is over.
    bool isDone() const;
    /// The parent has no parent.
    bool isRoot() const;
    /// The parent has a sibling.
    bool isNephew() const;

    /// Makes the child at index (counted from the first) the parent; past the end, the parent stays
    /// and the walk is over.
    void enterChild(int index);
    /// Makes the parent's parent the parent (a root stays) and goes to its first child.
    void enterParent();

    /// The current child's name, calls and seconds in total; null or 0 when the walk is over.
    ///@{
    const char* getCurrentName() const;
    int getCurrentTotalCalls() const;
    double getCurrentTotalTime() const;
    ///@}

    /// The parent's name, calls and seconds in total.
    ///@{
    const char* getCurrentParentName() const;
    int getCurrentParentTotalCalls() const;
    double getCurrentParentTotalTime() const;
    ///@}

private:
    ProfileNode* m_currentParent;
    ProfileNode* m_currentChild;
};

} // namespace holvek::common
