#pragma once

#include "holvek/common/CommonExport.h"
#include "holvek/common/ProfileIterator.h"
#include "holvek/common/ProfileNode.h"
#include "holvek/common/Timer.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace holvek::common
{

/// The per-thread call profiler behind ProfileSample. Every thread has its own tree under a root
/// named "Root"; dumpAll writes each thread's tree and the totals per name into the log.
///
/// Thread safety: startProfile and stopProfile may be called from any thread at once: each thread
/// works on its own tree and takes the profiler's lock only once, when its first sample registers
/// it. Everything else belongs to one controlling thread, called while no other thread is inside a
/// sample.
class HV_COMMON_API ProfileManager
{
public:
    /// Enters the scope name under the calling thread's current scope. The same name pointer as the
    /// current scope is a recursive call of it.
    static void startProfile(const char* name);
    /// Leaves the calling thread's current scope.
    static void stopProfile();

    /// Restarts the clock, zeroes the calling thread's tree and the frame count.
    static void reset();
    /// Counts one frame (the application calls it once per frame).
    static void incrementFrameCounter();
    /// The frames counted since the last reset.
    static int getFrameCountSinceReset();
    /// Seconds on the profiler clock since the last reset.
    static double getTimeSinceReset();

    /// The profiler clock in ticks, and ticks per second.
    ///@{
    static void profileGetTicks(std::uint64_t* ticks);
    static double profileGetTickRate();
    ///@}

    /// An iterator on the root of that thread (created when missing); free it with releaseIterator.
    /// Null only when memory runs out.
    ///@{
    static ProfileIterator* getIterator(unsigned int threadId);
    static void releaseIterator(ProfileIterator* iterator);
    ///@}

    /// Writes the tree below the iterator's parent into the log as warning entries, one section per
    /// node with children, and adds every child to the totals per name.
    static void dumpRecursive(ProfileIterator* iterator, std::string& indent);
    /// Writes every thread's tree, then the totals per name over all threads.
    static void dumpAll();

    /// Frees every tree at process exit (also arranged by the first node built).
    static void scheduleDeletion();
    /// Frees the trees below every root; the roots stay, and each thread's current scope is its root.
    static void cleanupMemory();

private:
    static ProfileNode& getRoot(unsigned int threadId);
    static ProfileNode*& getCurrentNode(unsigned int threadId);
    /// getCurrentNode of the calling thread, with the thread's map entries remembered per thread.
    static ProfileNode*& getCallingThreadNode();
    /// Starts the clock with the first sample of the process.
    static void startClock();

    static Timer s_profileClock;
    /// Node-based, so a root keeps its address while the map grows: its children point at it.
    static std::unordered_map<unsigned int, ProfileNode> s_roots;
    /// Null stands for the thread's root.
    ///@{
    static std::unordered_map<unsigned int, ProfileNode*> s_currentNodes;
    static std::map<std::string, ProfileNode> s_totals;
    static int s_frameCounter;
    static std::uint64_t s_resetTime;
    static std::atomic<bool> s_isDeletionScheduled;
    ///@}
};

} // namespace holvek::common
