#pragma once

#include "holvek/tracker/TrackerDevice.h"

#include <exception>

// Every call the kit makes into a running tracker plug-in goes through callPlugin: a plug-in that
// raises an exception stops there, its device is stopped for good (see
// TrackerDevice::hasPluginRaised) and the first failure is logged, instead of the exception running
// through the application's frame.

namespace holvek::tracker::detail
{

// TrackerDevice::hasPluginRaised, inline in the kit's own calls (one load, no call per plug-in call).
inline bool pluginHasRaised(const TrackerDevice& device)
{
    return device.m_pluginFailed.load(std::memory_order_acquire);
}

// call()'s result, or fallback when the device's plug-in failed before or call raises now. A void
// call returns a value of its own (true, say) so that it has a fallback.
template <typename Result, typename Call>
Result callPlugin(TrackerDevice* device, const char* operation, Result fallback, Call&& call) noexcept
{
    if (!device || pluginHasRaised(*device))
        return fallback;
    try
    {
        return call();
    }
    catch (const std::exception& error)
    {
        reportPluginFailure(*device, operation, error.what());
    }
    catch (...)
    {
        reportPluginFailure(*device, operation, "an exception that is no std::exception");
    }
    return fallback;
}

} // namespace holvek::tracker::detail
