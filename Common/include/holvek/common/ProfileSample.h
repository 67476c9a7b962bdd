#pragma once

#include "holvek/common/CommonExport.h"

namespace holvek::common
{

/// Profiles the scope it lives in: counts a call and its time under the enclosing sample of the
/// same thread. The name must outlive the profiler (a string literal): nodes are told apart by the
/// name's address.
///
///     void Renderer::drawFrame()
///     {
///         ProfileSample sample("drawFrame");
///         ...
///     }
///
/// Thread safety: any thread: each thread profiles into its own tree (through
/// ProfileManager::startProfile and stopProfile); a sample ends on the thread that made it.
class HV_COMMON_API ProfileSample
{
public:
    /// Starts timing the node name (a string that outlives the profiler, typically a literal) under the
    /// calling thread's current node.
    explicit ProfileSample(const char* name);
    ~ProfileSample();

    ProfileSample(const ProfileSample&) = delete;
    ProfileSample& operator=(const ProfileSample&) = delete;
};

} // namespace holvek::common
