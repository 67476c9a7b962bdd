#pragma once

// The boundary of every entry point of the C interface: the live-handle table that tells a handle
// of this library from anything else, the per-thread last error, and the catch that keeps every
// exception on this side.
//
//   int HV_CALL hvTrackerTargetIsVisible(HvTrackerTarget* target, int* outVisible)
//   {
//       return capi::guarded(__func__, [&](capi::Call& call) {
//           HvTrackerTarget* t = call.handle(target, "target");
//           if (!t || !call.pointer(outVisible, "outVisible"))
//               return call.result();
//           *outVisible = t->target->isVisible();
//           return call.ok();
//       });
//   }

#include "holvek/holvek.h"

#include <new>
#include <stdexcept>
#include <string>

namespace holvek::capi
{

// The kinds of handle; each wrapper type names its own (Handle::KIND).
enum class Kind
{
    TRACKER_SYSTEM,
    TRACKER_DEVICE,
    TRACKER_TARGET,
    DISPLAYS,
    STEREO_WINDOW,
    STEREO_VIEWPORT,
    STEREO_FRUSTUM
};

// Handles are the addresses of their wrappers, entered here when handed out and removed before the
// wrapper goes, so that a check never reads through a pointer it was given. Thread-safe.
void enterHandle(const void* handle, Kind kind);
void removeHandle(const void* handle);

// One entry point's call: checks its arguments and records its result as this thread's last error.
class Call
{
public:
    explicit Call(const char* function) : m_function(function) {}

    // The wrapper behind a handle of the expected kind, or null with HV_ERROR_INVALID_HANDLE.
    template <typename Handle> Handle* handle(Handle* handle, const char* argument)
    {
        return checkHandle(handle, Handle::KIND, argument) ? handle : nullptr;
    }
    // False with HV_ERROR_NULL_POINTER when pointer is null.
    bool pointer(const void* pointer, const char* argument);

    int ok();
    // Records code with the text "<function>: <text>" and returns code.
    int fail(int code, const std::string& text);
    // The code of the latest check that failed (HV_OK when none did).
    int result() const { return m_result; }

private:
    bool checkHandle(const void* handle, Kind kind, const char* argument);

    const char* m_function;
    int m_result = HV_OK;
};

// Runs body(call) and returns its code; what it throws becomes HV_ERROR_OUT_OF_MEMORY or
// HV_ERROR_INTERNAL with the exception's text.
template <typename Body> int guarded(const char* function, Body&& body) noexcept
{
    Call call(function);
    try
    {
        return body(call);
    }
    catch (const std::bad_alloc&)
    {
        return call.fail(HV_ERROR_OUT_OF_MEMORY, "out of memory");
    }
    catch (const std::exception& exception)
    {
        return call.fail(HV_ERROR_INTERNAL, std::string("the kit failed: ") + exception.what());
    }
    catch (...)
    {
        return call.fail(HV_ERROR_INTERNAL, "the kit failed with an exception of unknown type");
    }
}

// The shape of the entry points that read one value of one handle: the handle and the out pointer
// checked, then *out = read(wrapper).
template <typename Handle, typename Out, typename Read>
int readValue(const char* function, Handle* handle, const char* handleName, Out* out, const char* outName,
              Read&& read) noexcept
{
    return guarded(function,
                   [&](Call& call)
                   {
                       Handle* wrapper = call.handle(handle, handleName);
                       if (!wrapper || !call.pointer(out, outName))
                           return call.result();
                       *out = read(*wrapper);
                       return call.ok();
                   });
}

// Keeps a text for the caller until the next call on this thread (outputs like a settings file's
// load failure, which belong to no handle).
const char* keepText(int slot, const std::string& text);

} // namespace holvek::capi
