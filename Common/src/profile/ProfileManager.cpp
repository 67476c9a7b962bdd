#include "holvek/common/ProfileManager.h"

#include "holvek/platform/Mutex.h"
#include "holvek/platform/Thread.h"
#include "holvek/shared/NoThrow.h"

#include <cstdlib>

namespace holvek::common
{

namespace
{

// The lock of the maps of roots and current nodes, which a thread's first sample adds to, and of the
// clock's first start: created when the library loads, closed when it unloads.
struct ProfilerMutex
{
    ProfilerMutex() : handle(platform::createMutex()) {}
    ~ProfilerMutex()
    {
        platform::destroyMutex(handle);
        // A sample in a later exit-time destructor then runs unlocked instead of on a closed handle.
        handle = nullptr;
    }
    platform::MutexHandle handle;
};

ProfilerMutex s_mutex;

class ProfilerLock
{
public:
    ProfilerLock() { platform::lockMutex(s_mutex.handle); }
    ~ProfilerLock() { platform::unlockMutex(s_mutex.handle); }
    ProfilerLock(const ProfilerLock&) = delete;
    ProfilerLock& operator=(const ProfilerLock&) = delete;
};

// The calling thread's entries in the maps of current nodes and roots. A thread keeps its id for
// life and map entries never move, so after the first sample of a thread a sample needs no hash
// look-up and no lock.
struct ThreadEntry
{
    unsigned int id;
    ProfileNode** current;
    ProfileNode* root;
};

// Initial-exec on ELF: the entry sits at a fixed offset from the thread pointer, so a sample reaches
// it without a call into the dynamic loader (its few bytes fit the static TLS room that glibc keeps
// for libraries opened later, too).
#if defined(__GNUC__) && !defined(_WIN32)
#define HV_PROFILER_TLS __attribute__((tls_model("initial-exec")))
#else
#define HV_PROFILER_TLS
#endif
thread_local ThreadEntry t_entry HV_PROFILER_TLS = {0, nullptr, nullptr};

// Set once the profiler clock runs: from then on its start and elapsed ticks stay as they are until
// the controlling thread resets the profiler, and every thread reads them without the running flag
// (whose interlocked read would make all sampling threads write one cache line).
std::atomic<bool> s_clockRunning(false);

void freeTreesAtExit()
{
    ProfileManager::cleanupMemory();
}

} // namespace

Timer ProfileManager::s_profileClock;
std::unordered_map<unsigned int, ProfileNode> ProfileManager::s_roots;
std::unordered_map<unsigned int, ProfileNode*> ProfileManager::s_currentNodes;
std::map<std::string, ProfileNode> ProfileManager::s_totals;
int ProfileManager::s_frameCounter = 0;
std::uint64_t ProfileManager::s_resetTime = 0;
std::atomic<bool> ProfileManager::s_isDeletionScheduled(false);

namespace
{

std::uint64_t profilerNow()
{
    std::uint64_t ticks = 0;
    ProfileManager::profileGetTicks(&ticks);
    return ticks;
}

} // namespace

// The nodes' timing, beside the samples that call it on every scope, so that it is inlined there.
void ProfileNode::start()
{
    ++m_totalCalls;
    if (m_recursionCounter++ == 0)
        m_startTime = profilerNow();
}

bool ProfileNode::finish()
{
    if (--m_recursionCounter == 0 && m_totalCalls != 0)
    {
        // A clock restarted by ProfileManager::reset inside the call leaves no time to add.
        std::uint64_t now = profilerNow();
        if (now > m_startTime)
            m_totalTicks += now - m_startTime;
    }
    return m_recursionCounter == 0;
}

void ProfileManager::startProfile(const char* name)
{
    // No memory for the thread's entries: the sample is not counted.
    shared::noThrow(
        [&]
        {
            ProfileNode*& current = getCallingThreadNode();
            if (name != current->getName())
            {
                // Without memory for a new node the call counts as a recursion of the current scope,
                // which keeps the stopProfile that follows balanced.
                if (ProfileNode* child = current->getSubNode(name))
                    current = child;
            }
            current->start();
            startClock();
        });
}

void ProfileManager::startClock()
{
    if (s_clockRunning.load(std::memory_order_acquire))
        return;
    ProfilerLock lock;
    s_profileClock.start();
    s_clockRunning.store(true, std::memory_order_release);
}

void ProfileManager::stopProfile()
{
    shared::noThrow(
        []
        {
            ProfileNode*& current = getCallingThreadNode();
            if (current->finish())
                current = current->getParent();
        });
}

void ProfileManager::reset()
{
    s_profileClock.restart();
    s_clockRunning.store(true, std::memory_order_release);
    shared::noThrow(
        []
        {
            ProfileNode& root = getRoot(platform::currentThreadId());
            root.reset();
            root.start();
        });
    s_frameCounter = 0;
    s_resetTime = static_cast<std::uint64_t>(s_profileClock.getRawElapsedTicks());
}

void ProfileManager::incrementFrameCounter()
{
    ++s_frameCounter;
}

int ProfileManager::getFrameCountSinceReset()
{
    return s_frameCounter;
}

double ProfileManager::getTimeSinceReset()
{
    std::uint64_t now = 0;
    profileGetTicks(&now);
    return static_cast<double>(now - s_resetTime) / profileGetTickRate();
}

void ProfileManager::profileGetTicks(std::uint64_t* ticks)
{
    if (!ticks)
        return;
    // Running, it reads what getRawElapsedTicks would: the completed ticks plus those since start.
    if (s_clockRunning.load(std::memory_order_acquire))
        *ticks =
            static_cast<std::uint64_t>(s_profileClock.m_elapsed + (Timer::getTimestamp() - s_profileClock.m_startTime));
    else
        *ticks = static_cast<std::uint64_t>(s_profileClock.getRawElapsedTicks());
}

double ProfileManager::profileGetTickRate()
{
    // The frequency as double, which the clock keeps beside the integer one.
    return s_profileClock.m_frequencySeconds;
}

ProfileIterator* ProfileManager::getIterator(unsigned int threadId)
{
    return shared::noThrow<ProfileIterator*>(nullptr, [&] { return new ProfileIterator(&getRoot(threadId)); });
}

void ProfileManager::releaseIterator(ProfileIterator* iterator)
{
    delete iterator;
}

void ProfileManager::scheduleDeletion()
{
    // The maps were built when the library loaded, so this runs before they are destroyed.
    if (!s_isDeletionScheduled.exchange(true))
        std::atexit(freeTreesAtExit);
}

void ProfileManager::cleanupMemory()
{
    for (auto& root : s_roots)
        root.second.cleanupMemory();
    // The freed nodes can no longer be anyone's current scope.
    for (auto& current : s_currentNodes)
        current.second = nullptr;
}

ProfileNode& ProfileManager::getRoot(unsigned int threadId)
{
    ProfilerLock lock;
    return s_roots.try_emplace(threadId).first->second;
}

ProfileNode*& ProfileManager::getCurrentNode(unsigned int threadId)
{
    ProfilerLock lock;
    ProfileNode*& current = s_currentNodes[threadId];
    if (!current)
        current = &getRoot(threadId);
    return current;
}

ProfileNode*& ProfileManager::getCallingThreadNode()
{
    if (!t_entry.current)
    {
        ProfilerLock lock;
        const unsigned int id = platform::currentThreadId();
        ProfileNode* root = &getRoot(id);
        ProfileNode** current = &getCurrentNode(id);
        // Remembered only once both exist, so that a thread whose entries ran out of memory tries again.
        t_entry = ThreadEntry{id, current, root};
    }
    else if (!*t_entry.current)
    {
        // Freed trees leave the entry empty: the thread's root again.
        *t_entry.current = t_entry.root;
    }
    return *t_entry.current;
}

} // namespace holvek::common
