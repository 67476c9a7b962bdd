#pragma once

#include "holvek/tracker/TrackerDevice.h"

#include <exception>

// Every call the kit makes into a running tracker plug-in goes through callPlugin: a plug-in that
// raises an exception stops there, its device is stopped for good (see
// TrackerDevice::hasPluginRaised) and the first failure is logged, instead of the exception running
// through the application's frame.

namespace holvek::tracker::detail
{

// call()'s result, or fallback when the device's plug-in failed before or call raises now. A void
// call returns a value of its own (true, say) so that it has a fallback.
template <typename Result, typename Call>
Result callPlugin(TrackerDevice* device, const char* operation, Result fallback, Call&& call) noexcept
{
    if (!device || device->hasPluginRaised())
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
