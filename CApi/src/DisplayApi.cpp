// Snapshots of the attached displays.

#include "Wrappers.h"

#include <cstring>
#include <string>

using holvek::capi::Call;
using holvek::capi::guarded;
using holvek::capi::readValue;
using holvek::common::DisplayInfo;

namespace
{

// Ends the copy at the first zero, at the end of the source array or one short of the target's
// size, whichever comes first, so the result is terminated even when the source is not. A longer
// text is cut: "ABCDE" into a char[4] stops at length 3 and leaves "ABC" with the terminator in
// the last place.
template <std::size_t To, std::size_t From> void copyText(char (&to)[To], const char (&from)[From])
{
    static_assert(To > 0, "room for the terminator");
    std::size_t length = 0;
    // The bound on length must come before from[length], or a source array filled to its last
    // character would be read past its end. Comparing length + 1 with To keeps one place free for
    // the terminator.
    while (length + 1 < To && length < From && from[length])
        ++length;
    std::memcpy(to, from, length);
    to[length] = '\0';
}

void describeDisplay(const DisplayInfo::Display& display, HvDisplayInfo& out)
{
    // The reset comes first because not every field is sure to be written below: without a product
    // name, productName stays the empty text instead of what the caller's struct held before. It
    // also clears the bytes behind each terminator, which copyText leaves alone.
    out = HvDisplayInfo{};
    out.displayId = display.displayId;
    out.isStereoDisplay = display.isHolvekDisplay;
    copyText(out.manufacturerCode, display.manufacturerCode);
    copyText(out.modelNumber, display.modelNumber);
    out.serialNumber = display.serialNumber;
    if (display.hasProductName)
        copyText(out.productName, display.productName);
    copyText(out.monitorDeviceId, display.monitorDeviceId);
    copyText(out.adapterDeviceName, display.adapterDeviceName);
    out.x = display.x;
    out.y = display.y;
    out.width = display.width;
    out.height = display.height;
    out.refreshRate = display.refreshRate;
    out.physicalWidth = display.physicalWidth;
    out.physicalHeight = display.physicalHeight;
    for (int axis = 0; axis < 3; ++axis)
        out.offset[axis] = display.offset[axis];
    out.angle[0] = display.angle[0];
    out.angle[1] = display.angle[1];
}

} // namespace

HV_C_API int HV_CALL hvDisplaysCreate(HvDisplays** outDisplays)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       if (!call.pointer(outDisplays, "outDisplays"))
                           return call.result();
                       auto* displays = new HvDisplays;
                       // Until the table knows the wrapper, this function alone owns it. If
                       // enterHandle throws, the wrapper is deleted here and the exception goes on
                       // to guarded, which turns it into an error code. The caller's pointer is
                       // written only after the entry has succeeded, so a failed call leaves it as
                       // it was.
                       try
                       {
                           holvek::capi::enterHandle(displays, holvek::capi::Kind::DISPLAYS);
                       }
                       catch (...)
                       {
                           delete displays;
                           throw;
                       }
                       *outDisplays = displays;
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvDisplaysDestroy(HvDisplays* displays)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvDisplays* d = call.handle(displays, "displays");
                       if (!d)
                           return call.result();
                       // The address must leave the table while the wrapper still exists. Deleting
                       // first would leave a moment in which another thread's check accepts a dead
                       // handle, or in which a new wrapper at the same address loses its entry to
                       // this removal.
                       holvek::capi::removeHandle(d);
                       delete d;
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvDisplaysGetCount(HvDisplays* displays, int* outCount)
{
    return readValue(__func__, displays, "displays", outCount, "outCount",
                     [](const HvDisplays& d) { return d.displays.getNumDisplays(); });
}

HV_C_API int HV_CALL hvDisplaysGetInfo(HvDisplays* displays, int index, HvDisplayInfo* outInfo)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvDisplays* d = call.handle(displays, "displays");
                       if (!d || !call.pointer(outInfo, "outInfo"))
                           return call.result();
                       const DisplayInfo::Display* display = d->displays.getDisplay(index);
                       // A null display is the answer for an index the snapshot does not hold. The
                       // call then fails before describeDisplay, so outInfo keeps its old content.
                       if (!display)
                           return call.fail(HV_ERROR_NOT_FOUND, "no display at index " + std::to_string(index) +
                                                                    ": the snapshot has " +
                                                                    std::to_string(d->displays.getNumDisplays()));
                       describeDisplay(*display, *outInfo);
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvDisplaysIsStereoHardwarePresent(HvDisplays* displays, int* outPresent)
{
    return readValue(__func__, displays, "displays", outPresent, "outPresent",
                     [](const HvDisplays& d) { return d.displays.isHolvekHardwarePresent(); });
}
