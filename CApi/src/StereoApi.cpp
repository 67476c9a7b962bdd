// Stereo windows, their viewports, and left/right frame detection.

#include "Wrappers.h"

#include "holvek/stereo/StereoLeftRightDetect.h"

#include <algorithm>
#include <string>

using holvek::capi::Call;
using holvek::capi::guarded;
using holvek::capi::readValue;
using holvek::stereo::StereoLeftRightDetect;
using holvek::stereo::StereoViewport;
using holvek::stereo::StereoWindow;

namespace
{

// Wraps stereo windows and viewports in handles for C callers and passes left/right detection
// calls on to the kit. A window wrapper owns its viewport wrappers, and each of those owns the
// wrapper of its frustum, so destroying a window ends all the handles below it. Creation builds
// the wrapper and the kit object, enters the handles and only then gives the pointer out; the
// teardown helpers here undo that, also for an object that is only partly built. Later calls look
// up the handle and forward to the kit object. The detector is reached through static calls and is
// given the kit window, not the wrapper.
void forget(HvStereoViewport* viewport)
{
    holvek::capi::removeHandle(viewport->frustum.get());
    holvek::capi::removeHandle(viewport);
}

// Takes the viewport out of its window and lets the creator's reference go.
void release(HvStereoViewport* viewport)
{
    // The handles go first, while the wrapper and its frustum still exist. The wrapper itself is
    // not freed here: the unique_ptr that owns it does that afterwards.
    forget(viewport);
    // The window is still null when hvStereoViewportCreate fails while entering handles, as the
    // viewport has not been added to one by then.
    if (viewport->window)
        viewport->window->window->removeStereoViewport(viewport->viewport);
    // Drops the reference that came with the new in hvStereoViewportCreate.
    viewport->viewport->removeReference();
}

// Serves both hvStereoWindowDestroy and the failure path of hvStereoWindowCreate, so it has to
// cope with a window that has no kit object and no handle entry yet.
void destroy(HvStereoWindow* window)
{
    // The viewports go before the window's reference is dropped, because release still calls
    // removeStereoViewport on the kit window. release leaves this list alone, so looping over it
    // is sound.
    for (const auto& viewport : window->viewports)
        release(viewport.get());
    holvek::capi::removeHandle(window);
    // Null when the StereoWindow constructor threw.
    if (window->window)
        window->window->removeReference();
    // Frees the viewport and frustum wrappers too, through the unique_ptrs in the list. Pointers
    // to them that the caller still holds end here.
    delete window;
}

// Each output is optional: a caller that wants only the size passes null for outX and outY.
void rect(int x, int y, unsigned int width, unsigned int height, int* outX, int* outY, unsigned int* outWidth,
          unsigned int* outHeight)
{
    if (outX)
        *outX = x;
    if (outY)
        *outY = y;
    if (outWidth)
        *outWidth = width;
    if (outHeight)
        *outHeight = height;
}

} // namespace

HV_C_API int HV_CALL hvStereoWindowCreate(int x, int y, unsigned int width, unsigned int height,
                                          HvStereoWindow** outWindow)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       if (!call.pointer(outWindow, "outWindow"))
                           return call.result();
                       // Held as a raw pointer because the cleanup needs more than a delete: on
                       // failure destroy also takes back the handle and the kit reference.
                       auto* window = new HvStereoWindow;
                       try
                       {
                           window->window = new StereoWindow(x, y, width, height);
                           holvek::capi::enterHandle(window, holvek::capi::Kind::STEREO_WINDOW);
                       }
                       catch (...)
                       {
                           // Undoes whatever was reached, then lets the exception go on to
                           // guarded. outWindow has not been written at this point.
                           destroy(window);
                           throw;
                       }
                       *outWindow = window;
                       return call.ok();
                   });
}

// Ends the window together with its viewports and their frustums, so none of those handles may be
// used after it.
HV_C_API int HV_CALL hvStereoWindowDestroy(HvStereoWindow* window)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvStereoWindow* w = call.handle(window, "window");
                       if (!w)
                           return call.result();
                       destroy(w);
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvStereoWindowMove(HvStereoWindow* window, int x, int y)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvStereoWindow* w = call.handle(window, "window");
                       if (!w)
                           return call.result();
                       w->window->move(x, y);
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvStereoWindowResize(HvStereoWindow* window, unsigned int width, unsigned int height)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvStereoWindow* w = call.handle(window, "window");
                       if (!w)
                           return call.result();
                       w->window->resize(width, height);
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvStereoWindowGetRect(HvStereoWindow* window, int* outX, int* outY, unsigned int* outWidth,
                                           unsigned int* outHeight)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvStereoWindow* w = call.handle(window, "window");
                       if (!w)
                           return call.result();
                       rect(w->window->getX(), w->window->getY(), w->window->getWidth(), w->window->getHeight(), outX,
                            outY, outWidth, outHeight);
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvStereoWindowGetCurrentDisplay(HvStereoWindow* window, int* outIndex)
{
    return readValue(__func__, window, "window", outIndex, "outIndex",
                     [](const HvStereoWindow& w) { return w.window->getCurrentDisplayIndex(); });
}

HV_C_API int HV_CALL hvStereoViewportCreate(HvStereoWindow* window, int x, int y, unsigned int width,
                                            unsigned int height, int followWindowSize, HvStereoViewport** outViewport)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvStereoWindow* w = call.handle(window, "window");
                       if (!w || !call.pointer(outViewport, "outViewport"))
                           return call.result();
                       // Both wrappers are held by unique_ptr, so an exception before the kit
                       // viewport exists needs no cleanup of its own.
                       auto viewport = std::make_unique<HvStereoViewport>();
                       viewport->frustum = std::make_unique<HvStereoFrustum>();
                       // Room is made before the kit viewport is created. Otherwise a failed
                       // allocation in push_back would come after the viewport had joined the
                       // window and its handles had been entered.
                       w->viewports.reserve(w->viewports.size() + 1);
                       viewport->viewport = new StereoViewport(x, y, width, height);
                       // Borrowed from the viewport: this wrapper takes no reference of its own.
                       viewport->frustum->frustum = viewport->viewport->getStereoFrustum();
                       try
                       {
                           // The handle is the wrapper's address. Moving the unique_ptr into the
                           // list later moves the ownership, not the object, so the address stays
                           // valid even when the list reallocates.
                           holvek::capi::enterHandle(viewport.get(), holvek::capi::Kind::STEREO_VIEWPORT);
                           holvek::capi::enterHandle(viewport->frustum.get(), holvek::capi::Kind::STEREO_FRUSTUM);
                       }
                       catch (...)
                       {
                           // Takes out both handles, whether or not the second was entered, and
                           // drops the kit reference. The wrappers are freed when the unique_ptr
                           // unwinds.
                           release(viewport.get());
                           throw;
                       }
                       // Joined to the window only once the handles are in, and window is set
                       // after that, which is how release knows whether there is a window to
                       // leave.
                       w->window->addStereoViewport(viewport->viewport);
                       viewport->window = w;
                       if (followWindowSize)
                           viewport->viewport->setUsingWindowSize(true);
                       *outViewport = viewport.get();
                       w->viewports.push_back(std::move(viewport)); // room reserved above: does not throw
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvStereoViewportDestroy(HvStereoViewport* viewport)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvStereoViewport* v = call.handle(viewport, "viewport");
                       if (!v)
                           return call.result();
                       // Must come before the erase, which frees v and its frustum wrapper. v
                       // cannot be touched after that.
                       release(v);
                       auto& list = v->window->viewports;
                       // erase needs a real element, not end(). The search finds one because
                       // hvStereoViewportCreate puts each viewport it hands out into the list of
                       // its window.
                       list.erase(
                           std::find_if(list.begin(), list.end(), [v](const auto& entry) { return entry.get() == v; }));
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvStereoViewportMove(HvStereoViewport* viewport, int x, int y)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvStereoViewport* v = call.handle(viewport, "viewport");
                       if (!v)
                           return call.result();
                       v->viewport->move(x, y);
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvStereoViewportResize(HvStereoViewport* viewport, unsigned int width, unsigned int height)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvStereoViewport* v = call.handle(viewport, "viewport");
                       if (!v)
                           return call.result();
                       // An explicit size ends following the window's.
                       v->viewport->setUsingWindowSize(false);
                       v->viewport->resize(width, height);
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvStereoViewportGetRect(HvStereoViewport* viewport, int* outX, int* outY, unsigned int* outWidth,
                                             unsigned int* outHeight)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvStereoViewport* v = call.handle(viewport, "viewport");
                       if (!v)
                           return call.result();
                       rect(v->viewport->getX(), v->viewport->getY(), v->viewport->getWidth(), v->viewport->getHeight(),
                            outX, outY, outWidth, outHeight);
                       return call.ok();
                   });
}

// The frustum handle belongs to the viewport: the same pointer comes back each time, and it ends
// with the viewport or its window.
HV_C_API int HV_CALL hvStereoViewportGetFrustum(HvStereoViewport* viewport, HvStereoFrustum** outFrustum)
{
    return readValue(__func__, viewport, "viewport", outFrustum, "outFrustum",
                     [](const HvStereoViewport& v) { return v.frustum.get(); });
}

HV_C_API int HV_CALL hvLeftRightDetectInitialize(HvStereoWindow* window, int windowType, void* context)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvStereoWindow* w = call.handle(window, "window");
                       if (!w)
                           return call.result();
                       // A range test, so the window types have to be consecutive numbers from
                       // HV_WINDOW_TYPE_GL to HV_WINDOW_TYPE_DIRECT3D11, and the cast below needs
                       // them to match the detector's own enumeration.
                       if (windowType < HV_WINDOW_TYPE_GL || windowType > HV_WINDOW_TYPE_DIRECT3D11)
                           return call.fail(HV_ERROR_INVALID_ARGUMENT,
                                            "window type " + std::to_string(windowType) +
                                                " is none of HV_WINDOW_TYPE_GL, _DIRECT3D9, _DIRECT3D10, _DIRECT3D11");
                       // The context is passed on unchecked as an untyped pointer; the window type
                       // tells the detector how to take it.
                       StereoLeftRightDetect::initialize(
                           w->window, static_cast<StereoLeftRightDetect::WindowType>(windowType), context);
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvLeftRightDetectUpdate(void)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       StereoLeftRightDetect::update();
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvLeftRightDetectSync(HvStereoWindow* window, void* context)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvStereoWindow* w = call.handle(window, "window");
                       if (!w)
                           return call.result();
                       StereoLeftRightDetect::sync(w->window, context);
                       return call.ok();
                   });
}

// Ends the detector only. The window given to hvLeftRightDetectInitialize keeps its handle and
// still has to be destroyed by the caller.
HV_C_API int HV_CALL hvLeftRightDetectShutdown(void)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       StereoLeftRightDetect::shutdown();
                       return call.ok();
                   });
}
