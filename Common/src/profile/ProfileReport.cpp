#include "holvek/common/Log.h"
#include "holvek/common/ProfileManager.h"
#include "holvek/shared/NoThrow.h"

#include <algorithm>
#include <cfloat>
#include <vector>

// The report of the profiler: warning entries in the log, one section per node with children.
namespace holvek::common
{

namespace
{

// The totals section's parent. Its children are the per-name sums themselves, which must not be
// added to themselves again while they are written.
const char TOTALS_NAME[] = "Totals";

double percentOf(double part, double whole)
{
    return whole > DBL_EPSILON ? part / whole * 100.0 : 0.0;
}

} // namespace

void ProfileManager::dumpRecursive(ProfileIterator* iterator, std::string& indent)
{
    if (!iterator)
        return;
    iterator->first();
    if (iterator->isDone())
        return;

    Log* log = Log::get();
    const double parentTime = iterator->isRoot() ? getTimeSinceReset() : iterator->getCurrentParentTotalTime();
    const int frames = s_frameCounter;
    const char* parentName = iterator->getCurrentParentName();
    const bool collectTotals = parentName != TOTALS_NAME;
    const char* in = indent.c_str();

    if (log)
    {
        log->log(Log::ENTRY_WARNING, "[HVProfile] %s|---------------------------------\n", in);
        log->log(Log::ENTRY_WARNING, "[HVProfile] %sProfiling: %s (total running time: %.6f s) ---\n", in, parentName,
                 parentTime);
    }

    double accumulated = 0.0;
    int children = 0;
    for (; !iterator->isDone(); iterator->next(), ++children)
    {
        const char* name = iterator->getCurrentName();
        const double time = iterator->getCurrentTotalTime();
        const int calls = iterator->getCurrentTotalCalls();
        accumulated += time;
        // No frames counted gives the division's non-finite value, as printf writes it.
        if (log)
            log->log(Log::ENTRY_WARNING, "[HVProfile] %s%d -- %s (%.6f %%) :: %.6f s / frame (%d calls)\n", in,
                     children, name, percentOf(time, parentTime), time / frames, calls);
        if (collectTotals)
        {
            // No memory for the name: the totals lack this entry.
            shared::noThrow([&] { s_totals[name].addTotals(calls, time); });
        }
    }

    if (log)
    {
        if (accumulated > parentTime)
            log->log(Log::ENTRY_WARNING, "[HVProfile] %swhat's wrong\n", in);
        log->log(Log::ENTRY_WARNING, "[HVProfile] %s%s (%.6f %%) :: %.6f s\n", in,
                 "Unaccounted:", percentOf(parentTime - accumulated, parentTime), parentTime - accumulated);
    }

    indent += iterator->isNephew() ? "|  " : "   ";
    for (int i = 0; i < children; ++i)
    {
        iterator->enterChild(i);
        dumpRecursive(iterator, indent);
        iterator->enterParent();
    }
    indent.resize(indent.size() - 3);
}

void ProfileManager::dumpAll()
{
    // No memory for the report: what was written stays, the rest is left out.
    shared::noThrow(
        [&]
        {
            s_totals.clear();
            Log* log = Log::get();

            // By thread id, so that a report reads the same way every time.
            std::vector<unsigned int> threads;
            threads.reserve(s_roots.size());
            for (const auto& root : s_roots)
                threads.push_back(root.first);
            std::sort(threads.begin(), threads.end());

            std::string indent;
            for (unsigned int thread : threads)
            {
                if (log)
                    log->log(Log::ENTRY_WARNING, "[HVProfile] Statistics for thread %d:\n", static_cast<int>(thread));
                ProfileIterator iterator(&s_roots.at(thread));
                dumpRecursive(&iterator, indent);
                if (log)
                    log->log(Log::ENTRY_WARNING, "[HVProfile] \n");
            }

            // The per-name sums under one parent with no parent of its own, so that their shares
            // refer to the time since the last reset.
            ProfileNode top(TOTALS_NAME, nullptr);
            // Undoes the links however the report ends, so that the node frees nothing of the sums.
            struct Links
            {
                std::map<std::string, ProfileNode>& totals;
                ProfileNode& top;
                ~Links()
                {
                    for (auto& entry : totals)
                        entry.second.m_parent = entry.second.m_sibling = nullptr;
                    top.m_child = nullptr;
                }
            } links{s_totals, top};
            top.m_totalCalls = 1;
            // Linked at the front in key order, so the list starts in reverse key order before sorting.
            for (auto& entry : s_totals)
            {
                ProfileNode& total = entry.second;
                total.m_name = entry.first.c_str();
                total.m_parent = &top;
                total.m_sibling = top.m_child;
                top.m_child = &total;
                top.m_totalTime += total.getTotalTime();
            }
            ProfileIterator iterator(&top);
            dumpRecursive(&iterator, indent);
        });
}

} // namespace holvek::common
