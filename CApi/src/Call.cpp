/*
 * Backs the C functions with two pieces of state: a process-wide, mutex-guarded table from handle
 * address to kind, and a per-thread record of the latest code and text. enterHandle and
 * removeHandle maintain the table, and Call::checkHandle looks a pointer up there without
 * dereferencing it. Refused handles and arguments go through Call::fail into the thread's record,
 * which hvGetLastError and hvGetLastErrorText read; Call::ok resets it. The remaining helpers
 * convert matrices, units and eyes between C and the kit's types and keep returned texts alive.
 */
#include "Call.h"
#include "Wrappers.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace holvek::capi
{

namespace
{

struct HandleTable
{
    std::mutex mutex;
    // Keyed by address alone: two live objects entered at the same address would overwrite each
    // other's kind.
    std::unordered_map<const void*, Kind> kinds;
};

// Never destroyed: a call from another module's static destructor still finds a table.
HandleTable& handleTable()
{
    static HandleTable* table = new HandleTable;
    return *table;
}

struct LastError
{
    // A thread that has made no call yet reads HV_OK and "".
    int code = HV_OK;
    std::string text;
};

LastError& lastError()
{
    thread_local LastError error;
    return error;
}

const char* kindName(Kind kind)
{
    switch (kind)
    {
    case Kind::TRACKER_SYSTEM:
        return "a tracker system handle";
    case Kind::TRACKER_DEVICE:
        return "a tracker device handle";
    case Kind::TRACKER_TARGET:
        return "a tracker target handle";
    case Kind::DISPLAYS:
        return "a displays handle";
    case Kind::STEREO_WINDOW:
        return "a stereo window handle";
    case Kind::STEREO_VIEWPORT:
        return "a stereo viewport handle";
    case Kind::STEREO_FRUSTUM:
        return "a stereo frustum handle";
    }
    return "a handle";
}

} // namespace

void enterHandle(const void* handle, Kind kind)
{
    HandleTable& table = handleTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    // Overwrites an entry already there, so a reused address takes the new object's kind.
    table.kinds[handle] = kind;
}

void removeHandle(const void* handle)
{
    HandleTable& table = handleTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    // Does nothing for an unknown address. Must run before the address can be entered again, or it
    // would erase the new object's entry.
    table.kinds.erase(handle);
}

bool Call::checkHandle(const void* handle, Kind kind, const char* argument)
{
    if (!handle)
    {
        fail(HV_ERROR_INVALID_HANDLE, std::string(argument) + " is null");
        return false;
    }
    bool found = false;
    Kind actual = kind;
    {
        // The lock covers only the lookup; the kind is copied out, so the failure text is built
        // without holding it.
        HandleTable& table = handleTable();
        std::lock_guard<std::mutex> lock(table.mutex);
        const auto entry = table.kinds.find(handle);
        if (entry != table.kinds.end())
        {
            found = true;
            actual = entry->second;
        }
    }
    if (found && actual == kind)
        return true;
    if (found)
    {
        fail(HV_ERROR_INVALID_HANDLE,
             std::string(argument) + " is " + kindName(actual) + " where " + kindName(kind) + " belongs");
        return false;
    }
    char address[32];
    std::snprintf(address, sizeof address, "%p", handle);
    fail(HV_ERROR_INVALID_HANDLE, std::string(argument) + " (" + address +
                                      ") is no live handle of this library: never handed out, or destroyed");
    return false;
}

// Detects null only; a dangling pointer passes.
bool Call::pointer(const void* pointer, const char* argument)
{
    if (pointer)
        return true;
    fail(HV_ERROR_NULL_POINTER, std::string(argument) + " is null");
    return false;
}

int Call::ok()
{
    LastError& error = lastError();
    error.code = HV_OK;
    // Changes the string behind any pointer hvGetLastErrorText gave this thread earlier.
    error.text.clear();
    m_result = HV_OK;
    return HV_OK;
}

int Call::fail(int code, const std::string& text)
{
    m_result = code;
    LastError& error = lastError();
    error.code = code;
    // Assigned in steps, so that running out of memory here still leaves the code and what fits.
    try
    {
        error.text = m_function;
        error.text += ": ";
        error.text += text;
    }
    catch (...)
    {
    }
    return code;
}

const char* keepText(int slot, const std::string& text)
{
    // Slots 0 to 3, unchecked. Refilling a slot invalidates its earlier pointer, so a call
    // returning two texts needs two slots.
    thread_local std::string kept[4];
    kept[slot] = text;
    return kept[slot].c_str();
}

void copyMatrix(const common::Matrix4& matrix, float out[16])
{
    // Copies without transposing, so m[1][3], the y translation, lands in out[7].
    std::memcpy(out, &matrix.m[0][0], 16 * sizeof(float));
}

common::Matrix4 matrixOf(const float in[16])
{
    common::Matrix4 matrix;
    std::memcpy(&matrix.m[0][0], in, 16 * sizeof(float));
    return matrix;
}

bool unitOf(Call& call, int unit, common::Unit::Type& out)
{
    if (unit != HV_UNIT_METERS && unit != HV_UNIT_INCHES && unit != HV_UNIT_FEET)
    {
        call.fail(HV_ERROR_INVALID_ARGUMENT,
                  "unit " + std::to_string(unit) + " is none of HV_UNIT_METERS, HV_UNIT_INCHES, HV_UNIT_FEET");
        return false;
    }
    // The cast relies on the enumerators having the same values as the HV_UNIT_ macros; out stays
    // unwritten on refusal.
    out = static_cast<common::Unit::Type>(unit);
    return true;
}

bool eyeOf(Call& call, int eye, stereo::StereoFrustum::StereoEye& out)
{
    if (eye != HV_EYE_LEFT && eye != HV_EYE_RIGHT && eye != HV_EYE_CENTER)
    {
        call.fail(HV_ERROR_INVALID_ARGUMENT,
                  "eye " + std::to_string(eye) + " is none of HV_EYE_LEFT, HV_EYE_RIGHT, HV_EYE_CENTER");
        return false;
    }
    out = static_cast<stereo::StereoFrustum::StereoEye>(eye);
    return true;
}

// Refuses NaN and both infinities; ranges are left to the caller, so -1 passes.
bool finite(Call& call, float value, const char* name)
{
    if (std::isfinite(value))
        return true;
    call.fail(HV_ERROR_INVALID_ARGUMENT, std::string(name) + " is not a finite number; nothing changed");
    return false;
}

} // namespace holvek::capi

using holvek::capi::guarded;

HV_C_API int HV_CALL hvGetLastError(void)
{
    // Reading leaves the record as it is, so code and text can be fetched in either order.
    return holvek::capi::lastError().code;
}

HV_C_API const char* HV_CALL hvGetLastErrorText(void)
{
    return holvek::capi::lastError().text.c_str();
}

HV_C_API const char* HV_CALL hvGetErrorName(int code)
{
    switch (code)
    {
    case HV_OK:
        return "HV_OK";
    case HV_ERROR_INVALID_HANDLE:
        return "HV_ERROR_INVALID_HANDLE";
    case HV_ERROR_NULL_POINTER:
        return "HV_ERROR_NULL_POINTER";
    case HV_ERROR_INVALID_ARGUMENT:
        return "HV_ERROR_INVALID_ARGUMENT";
    case HV_ERROR_NOT_FOUND:
        return "HV_ERROR_NOT_FOUND";
    case HV_ERROR_NOT_AVAILABLE:
        return "HV_ERROR_NOT_AVAILABLE";
    case HV_ERROR_OUT_OF_MEMORY:
        return "HV_ERROR_OUT_OF_MEMORY";
    case HV_ERROR_INTERNAL:
        return "HV_ERROR_INTERNAL";
    }
    return "unknown error";
}
