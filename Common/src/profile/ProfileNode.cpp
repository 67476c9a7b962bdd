#include "holvek/common/ProfileNode.h"

#include "holvek/common/ProfileManager.h"

#include <new>

namespace holvek::common
{

ProfileNode::ProfileNode() : ProfileNode("Root", nullptr) {}

ProfileNode::ProfileNode(const char* name, ProfileNode* parent)
    : m_name(name), m_totalCalls(0), m_totalTime(0.0), m_startTime(0), m_recursionCounter(0), m_parent(parent),
      m_child(nullptr), m_sibling(nullptr), m_totalTicks(0)
{
    ProfileManager::scheduleDeletion();
}

ProfileNode::~ProfileNode()
{
    cleanupMemory();
}

ProfileNode* ProfileNode::getSubNode(const char* name)
{
    for (ProfileNode* child = m_child; child; child = child->m_sibling)
    {
        // Compares addresses, not text: the same name at another address gets its own node. The
        // pointer is kept, so the name must outlive the node.
        if (child->m_name == name)
            return child;
    }
    ProfileNode* node = new (std::nothrow) ProfileNode(name, this);
    if (!node)
        return nullptr;
    node->m_sibling = m_child;
    m_child = node;
    return node;
}

void ProfileNode::reset()
{
    for (ProfileNode* node = this; node; node = node->m_sibling)
    {
        node->m_totalTime = 0.0;
        node->m_totalTicks = 0;
        node->m_totalCalls = 0;
        if (node->m_child)
            node->m_child->reset();
    }
}

void ProfileNode::sortChildren()
{
    // Insertion sort of the linked list: stable, allocation-free, and child lists are short.
    ProfileNode* sorted = nullptr;
    ProfileNode* node = m_child;
    while (node)
    {
        ProfileNode* following = node->m_sibling;
        ProfileNode** place = &sorted;
        while (*place && (*place)->getTotalTime() >= node->getTotalTime())
            place = &(*place)->m_sibling;
        node->m_sibling = *place;
        *place = node;
        node = following;
    }
    m_child = sorted;
}

void ProfileNode::cleanupMemory()
{
    // A chain is freed one node at a time, so the recursion goes only as deep as the tree.
    for (ProfileNode** list : {&m_child, &m_sibling})
    {
        ProfileNode* node = *list;
        *list = nullptr;
        while (node)
        {
            ProfileNode* following = node->m_sibling;
            // Without this cut the node's destructor would free the rest of the chain too, and
            // following would dangle.
            node->m_sibling = nullptr;
            delete node;
            node = following;
        }
    }
}

double ProfileNode::getTotalTime() const
{
    // One division of the exact tick sum: no rounding error gathers over many calls.
    if (m_totalTicks == 0)
        return m_totalTime;
    return m_totalTime + static_cast<double>(m_totalTicks) / ProfileManager::profileGetTickRate();
}

void ProfileNode::addTotals(int calls, double seconds)
{
    m_totalCalls += calls;
    m_totalTime += seconds;
}

} // namespace holvek::common
