/*
 * Steps through a profile tree one level at a time, holding a parent node and a cursor among its
 * children. A level is walked with first, next and isDone, while enterChild and enterParent move
 * between levels. The nodes belong to the tree, so freeing it leaves the iterator's pointers
 * dangling.
 */
#include "holvek/common/ProfileIterator.h"

#include "holvek/common/ProfileNode.h"

namespace holvek::common
{

ProfileIterator::ProfileIterator(ProfileNode* start)
    : m_currentParent(start), m_currentChild(start ? start->getChild() : nullptr)
{
}

void ProfileIterator::first()
{
    if (!m_currentParent)
        return;
    // Sorting relinks the children, so an index given to enterChild afterwards counts in this
    // order, longest total time first.
    m_currentParent->sortChildren();
    m_currentChild = m_currentParent->getChild();
}

void ProfileIterator::next()
{
    if (m_currentChild)
        m_currentChild = m_currentChild->getSibling();
}

bool ProfileIterator::isDone() const
{
    return m_currentChild == nullptr;
}

bool ProfileIterator::isRoot() const
{
    return m_currentParent && !m_currentParent->getParent();
}

bool ProfileIterator::isNephew() const
{
    return m_currentParent && m_currentParent->getSibling();
}

void ProfileIterator::enterChild(int index)
{
    if (!m_currentParent)
        return;
    // Counts from the head of the list without sorting, so 0 is the first child. A negative index
    // or one past the end leaves the parent as it is and ends the walk.
    m_currentChild = m_currentParent->getChild();
    for (; m_currentChild && index > 0; --index)
        m_currentChild = m_currentChild->getSibling();
    if (m_currentChild && index == 0)
    {
        m_currentParent = m_currentChild;
        m_currentChild = m_currentParent->getChild();
    }
    else
    {
        m_currentChild = nullptr;
    }
}

void ProfileIterator::enterParent()
{
    if (!m_currentParent)
        return;
    if (m_currentParent->getParent())
        m_currentParent = m_currentParent->getParent();
    // Rewinds to the first child, not to the node just left; at the root this rewind is the whole
    // effect.
    m_currentChild = m_currentParent->getChild();
}

// A finished walk has no current node: its questions answer null and zero.
const char* ProfileIterator::getCurrentName() const
{
    return m_currentChild ? m_currentChild->getName() : nullptr;
}

int ProfileIterator::getCurrentTotalCalls() const
{
    return m_currentChild ? m_currentChild->getTotalCalls() : 0;
}

double ProfileIterator::getCurrentTotalTime() const
{
    return m_currentChild ? m_currentChild->getTotalTime() : 0.0;
}

const char* ProfileIterator::getCurrentParentName() const
{
    return m_currentParent ? m_currentParent->getName() : nullptr;
}

int ProfileIterator::getCurrentParentTotalCalls() const
{
    return m_currentParent ? m_currentParent->getTotalCalls() : 0;
}

double ProfileIterator::getCurrentParentTotalTime() const
{
    return m_currentParent ? m_currentParent->getTotalTime() : 0.0;
}

} // namespace holvek::common
