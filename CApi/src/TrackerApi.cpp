// The tracker system, its devices and targets, and the stylus mouse.

#include "Wrappers.h"

#include "holvek/tracker/ITrackerCapability.h"
#include "holvek/tracker/TrackerMouseSimulator.h"

#include <string>

using holvek::capi::Call;
using holvek::capi::guarded;
using holvek::capi::readValue;
using holvek::tracker::ITrackerCapability;
using holvek::tracker::TrackerDevice;
using holvek::tracker::TrackerMouseSimulator;
using holvek::tracker::TrackerSystem;
using holvek::tracker::TrackerTarget;

namespace
{

// Gives C callers handles to a tracker system, its devices and targets, and forwards their calls
// to the kit objects behind them. hvTrackerSystemCreate builds a wrapper for each device and
// target once, and the system wrapper owns them all, so device and target handles are borrowed and
// end with the system. Lookups by index, name or role lead back to those same wrappers. Most calls
// check the handle, then the arguments, then ask the kit object and write the outputs last. The
// stylus mouse has no handle of its own and is reached through its system.
void forgetHandles(HvTrackerSystem* system)
{
    for (const auto& target : system->targets)
        holvek::capi::removeHandle(target.get());
    for (const auto& device : system->devices)
        holvek::capi::removeHandle(device.get());
    holvek::capi::removeHandle(system);
}

// Serves both hvTrackerSystemDestroy and the failure path of hvTrackerSystemCreate, so the system
// may be half built and some wrappers may never have been entered as handles.
void destroy(HvTrackerSystem* system)
{
    // Handles go first, while the wrappers whose addresses they are still exist.
    forgetHandles(system);
    // Null when the TrackerSystem constructor threw. Otherwise this drops the reference that came
    // with its new.
    if (system->system)
        system->system->removeReference();
    // The device and target wrappers are freed here by the lists that own them. They hold plain
    // pointers into the kit and have no references to give back.
    delete system;
}

// The wrappers of every device and target the system read from the settings.
void wrapDevices(HvTrackerSystem* system)
{
    // Runs once per system. The wrapper lists are a snapshot of the devices and targets the system
    // has at this moment, and the other functions rely on each of them having its wrapper.
    TrackerSystem* tracking = system->system;
    for (unsigned int d = 0; d < tracking->getNumTrackerDevices(); ++d)
    {
        auto device = std::make_unique<HvTrackerDevice>();
        device->device = tracking->getTrackerDeviceByIndex(d);
        device->system = system;
        // The targets of all devices go into one list on the system. With one target on the first
        // device and two on the second, the second device's target 1 is entry 2 of that list, so a
        // device's own index must not be used on it.
        for (unsigned int t = 0; t < device->device->getNumTargets(); ++t)
        {
            auto target = std::make_unique<HvTrackerTarget>();
            target->target = device->device->getTargetByIndex(t);
            // The wrapper's address stays the same when its unique_ptr is moved into the list
            // below, so the pointer may be taken now.
            target->device = device.get();
            target->system = system;
            system->targets.push_back(std::move(target));
        }
        system->devices.push_back(std::move(device));
    }
    // Handles are entered in a second pass, when all wrappers are complete and owned by the
    // system. If an entry fails partway, destroy finds the whole set in the lists and takes out
    // what was entered.
    for (const auto& device : system->devices)
        holvek::capi::enterHandle(device.get(), holvek::capi::Kind::TRACKER_DEVICE);
    for (const auto& target : system->targets)
        holvek::capi::enterHandle(target.get(), holvek::capi::Kind::TRACKER_TARGET);
}

// Finds the wrapper by the identity of the kit object, so a target reached by index, by name or by
// role gives the same handle and callers may compare handles. Returns null when no wrapper of this
// system holds the target. The search is linear over the targets of all devices.
HvTrackerTarget* wrapperOf(HvTrackerSystem* system, TrackerTarget* target)
{
    for (const auto& wrapper : system->targets)
    {
        if (wrapper->target == target)
            return wrapper.get();
    }
    return nullptr;
}

// Does two jobs: gives the role's name for an error text, and by returning null tells that the
// number is no role at all. A new role has to be added here, or hvTrackerSystemGetDefaultTarget
// refuses it.
const char* roleName(int role)
{
    switch (role)
    {
    case HV_TARGET_ROLE_HEAD:
        return "HEAD";
    case HV_TARGET_ROLE_PRIMARY:
        return "PRIMARY";
    case HV_TARGET_ROLE_SECONDARY:
        return "SECONDARY";
    }
    return nullptr;
}

// The pose getters of a target share their shape: the pose, and whether it is new.
template <typename Get> int poseOf(Call& call, HvTrackerTarget* target, float* outPose, int* outIsNew, Get get)
{
    HvTrackerTarget* t = call.handle(target, "target");
    if (!t || !call.pointer(outPose, "outPose"))
        return call.result();
    // Read into a matrix object and then copied, as the C side takes sixteen plain floats.
    holvek::common::Matrix4 pose;
    const bool isNew = get(*t->target, pose);
    // Copied whether or not the pose is new. A return of success therefore does not mean fresh
    // data; a caller that cares has to look at outIsNew.
    holvek::capi::copyMatrix(pose, outPose);
    // Optional, unlike the pose: null means the caller does not ask.
    if (outIsNew)
        *outIsNew = isNew;
    return call.ok();
}

} // namespace

// Creates the kit's system, wraps what it contains and enters the handles. The settings are read
// on the way, so the devices are known as soon as this returns.
HV_C_API int HV_CALL hvTrackerSystemCreate(HvTrackerSystem** outSystem)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       if (!call.pointer(outSystem, "outSystem"))
                           return call.result();
                       // A raw pointer, because undoing a partly built system takes destroy and
                       // not just a delete.
                       auto* system = new HvTrackerSystem;
                       try
                       {
                           system->system = new TrackerSystem;
                           wrapDevices(system);
                           // The system's own handle comes last, after those of its devices and
                           // targets.
                           holvek::capi::enterHandle(system, holvek::capi::Kind::TRACKER_SYSTEM);
                       }
                       catch (...)
                       {
                           // Clears up whatever was reached before the exception goes on to
                           // guarded. outSystem is not written in that case.
                           destroy(system);
                           throw;
                       }
                       *outSystem = system;
                       return call.ok();
                   });
}

// Ends the system and with it the handles of its devices and targets, so the caller must drop
// those pointers as well.
HV_C_API int HV_CALL hvTrackerSystemDestroy(HvTrackerSystem* system)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerSystem* s = call.handle(system, "system");
                       if (!s)
                           return call.result();
                       destroy(s);
                       return call.ok();
                   });
}

// Makes one capture on the calling thread. hvTrackerSystemStartCaptureThread is the other way,
// with captures made at a steady rate in the background.
HV_C_API int HV_CALL hvTrackerSystemCaptureTargets(HvTrackerSystem* system)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerSystem* s = call.handle(system, "system");
                       if (!s)
                           return call.result();
                       s->system->captureTargets();
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvTrackerSystemStartCaptureThread(HvTrackerSystem* system, double capturesPerSecond)
{
    return guarded(
        __func__,
        [&](Call& call)
        {
            HvTrackerSystem* s = call.handle(system, "system");
            if (!s)
                return call.result();
            // Written as the negation of the accepted range so that NaN is refused too: it fails
            // both comparisons, while a test for below 1 or above 2000 would let it pass. 60 is
            // accepted, 0.5 and 2001 are refused.
            if (!(capturesPerSecond >= 1.0 && capturesPerSecond <= 2000.0))
                return call.fail(HV_ERROR_INVALID_ARGUMENT, "a capture thread at " + std::to_string(capturesPerSecond) +
                                                                " captures a second refused: 1 to 2000");
            // Asked separately so that a second start gets its own message. The rate of the
            // running thread is not changed; a new rate needs a stop first.
            if (s->system->isCaptureThreadRunning())
                return call.fail(HV_ERROR_NOT_AVAILABLE, "the capture thread runs already");
            if (!s->system->startCaptureThread(capturesPerSecond))
                return call.fail(HV_ERROR_NOT_AVAILABLE, "the capture thread could not be started (the log says why)");
            return call.ok();
        });
}

// Reports success whether or not a thread was running, so it can be called without asking first.
HV_C_API int HV_CALL hvTrackerSystemStopCaptureThread(HvTrackerSystem* system)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerSystem* s = call.handle(system, "system");
                       if (!s)
                           return call.result();
                       s->system->stopCaptureThread();
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvTrackerSystemIsCaptureThreadRunning(HvTrackerSystem* system, int* outRunning)
{
    return readValue(__func__, system, "system", outRunning, "outRunning",
                     [](const HvTrackerSystem& s) { return s.system->isCaptureThreadRunning(); });
}

// Counts the wrappers, not the kit's devices, so the number fits the list that
// hvTrackerSystemGetDevice indexes: valid indices run from 0 to the count less one.
HV_C_API int HV_CALL hvTrackerSystemGetDeviceCount(HvTrackerSystem* system, unsigned int* outCount)
{
    return readValue(__func__, system, "system", outCount, "outCount",
                     [](const HvTrackerSystem& s) { return static_cast<unsigned int>(s.devices.size()); });
}

HV_C_API int HV_CALL hvTrackerSystemGetDevice(HvTrackerSystem* system, unsigned int index, HvTrackerDevice** outDevice)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerSystem* s = call.handle(system, "system");
                       if (!s || !call.pointer(outDevice, "outDevice"))
                           return call.result();
                       // Also covers a system without devices, where index 0 is already refused.
                       // outDevice is left as it was.
                       if (index >= s->devices.size())
                           return call.fail(HV_ERROR_NOT_FOUND, "no device at index " + std::to_string(index) +
                                                                    ": the system has " +
                                                                    std::to_string(s->devices.size()));
                       *outDevice = s->devices[index].get();
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvTrackerSystemFindDevice(HvTrackerSystem* system, const char* name, HvTrackerDevice** outDevice)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerSystem* s = call.handle(system, "system");
                       if (!s || !call.pointer(name, "name") || !call.pointer(outDevice, "outDevice"))
                           return call.result();
                       for (const auto& device : s->devices)
                       {
                           // The name is put in a std::string so that the characters are compared,
                           // not the pointers. The match is exact, including case, and the first
                           // device wins if two share a name.
                           if (std::string(device->device->getName()) == name)
                           {
                               *outDevice = device.get();
                               return call.ok();
                           }
                       }
                       return call.fail(HV_ERROR_NOT_FOUND, std::string("no device named \"") + name +
                                                                "\" in the tracker section of the settings");
                   });
}

// Gives the target that the settings name for a role. The handle is the one that
// hvTrackerDeviceGetTarget would return for it.
HV_C_API int HV_CALL hvTrackerSystemGetDefaultTarget(HvTrackerSystem* system, int role, HvTrackerTarget** outTarget)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerSystem* s = call.handle(system, "system");
                       if (!s || !call.pointer(outTarget, "outTarget"))
                           return call.result();
                       // The role is checked before the cast below, which needs the HV_TARGET_ROLE
                       // numbers to equal those of TrackerTarget::Type.
                       const char* name = roleName(role);
                       if (!name)
                           return call.fail(
                               HV_ERROR_INVALID_ARGUMENT,
                               "role " + std::to_string(role) +
                                   " is none of HV_TARGET_ROLE_HEAD, HV_TARGET_ROLE_PRIMARY, HV_TARGET_ROLE_SECONDARY");
                       // One null check serves two cases: the kit has no default for this role, or
                       // it names a target that has no wrapper in this system.
                       HvTrackerTarget* target =
                           wrapperOf(s, s->system->getDefaultTrackerTarget(static_cast<TrackerTarget::Type>(role)));
                       if (!target)
                           return call.fail(HV_ERROR_NOT_FOUND,
                                            std::string("the settings name no ") + name +
                                                " target (Settings/Hardware/Tracker/Default) on a device they "
                                                "list; the log says why when one is named");
                       *outTarget = target;
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvTrackerDeviceGetName(HvTrackerDevice* device, const char** outName)
{
    return readValue(__func__, device, "device", outName, "outName",
                     [](const HvTrackerDevice& d) { return d.device->getName(); });
}

HV_C_API int HV_CALL hvTrackerDeviceGetPluginName(HvTrackerDevice* device, const char** outName)
{
    return readValue(__func__, device, "device", outName, "outName",
                     [](const HvTrackerDevice& d) { return d.device->getPluginName(); });
}

// Any value other than 0 enables the device.
HV_C_API int HV_CALL hvTrackerDeviceSetEnabled(HvTrackerDevice* device, int enabled)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerDevice* d = call.handle(device, "device");
                       if (!d)
                           return call.result();
                       d->device->setEnabled(enabled != 0);
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvTrackerDeviceIsEnabled(HvTrackerDevice* device, int* outEnabled)
{
    return readValue(__func__, device, "device", outEnabled, "outEnabled",
                     [](const HvTrackerDevice& d) { return d.device->isEnabled(); });
}

// Tells how the device's plug-in stands without trying to load it; hvTrackerDeviceLoadPlugin does
// that. Only the state is required, the two texts may be left out.
HV_C_API int HV_CALL hvTrackerDeviceGetPluginState(HvTrackerDevice* device, int* outState, const char** outReason,
                                                   const char** outFile)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerDevice* d = call.handle(device, "device");
                       if (!d || !call.pointer(outState, "outState"))
                           return call.result();
                       *outState = d->device->getPluginState();
                       // Both texts come straight from the device and not through keepText, so how
                       // long they last is up to the device. Copy them if they are needed later.
                       if (outReason)
                           *outReason = d->device->getPluginFailureReason();
                       if (outFile)
                           *outFile = d->device->getPluginFilePath();
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvTrackerDeviceLoadPlugin(HvTrackerDevice* device)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerDevice* d = call.handle(device, "device");
                       if (!d)
                           return call.result();
                       // The failure reason is read after the attempt, so it describes this load.
                       // It becomes part of the call's message, and hvTrackerDeviceGetPluginState
                       // gives the same text on its own.
                       if (!d->device->loadPlugin())
                           return call.fail(HV_ERROR_NOT_AVAILABLE,
                                            std::string("the plug-in of the device \"") + d->device->getName() +
                                                "\" did not load: " + d->device->getPluginFailureReason());
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvTrackerDeviceGetBaseTransform(HvTrackerDevice* device, float outTransform[16])
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerDevice* d = call.handle(device, "device");
                       if (!d || !call.pointer(outTransform, "outTransform"))
                           return call.result();
                       holvek::capi::copyMatrix(d->device->getBaseTransform(), outTransform);
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvTrackerDeviceGetTargetCount(HvTrackerDevice* device, unsigned int* outCount)
{
    return readValue(__func__, device, "device", outCount, "outCount",
                     [](const HvTrackerDevice& d) { return d.device->getNumTargets(); });
}

// The index counts within this device, as hvTrackerDeviceGetTargetCount reports it, and not within
// the system's list of targets.
HV_C_API int HV_CALL hvTrackerDeviceGetTarget(HvTrackerDevice* device, unsigned int index, HvTrackerTarget** outTarget)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerDevice* d = call.handle(device, "device");
                       if (!d || !call.pointer(outTarget, "outTarget"))
                           return call.result();
                       // The index is not compared with the count first. The refusal below rests
                       // on getTargetByIndex giving a pointer that no wrapper holds.
                       HvTrackerTarget* target = wrapperOf(d->system, d->device->getTargetByIndex(index));
                       if (!target)
                           return call.fail(HV_ERROR_NOT_FOUND, "no target at index " + std::to_string(index) +
                                                                    ": the device has " +
                                                                    std::to_string(d->device->getNumTargets()));
                       *outTarget = target;
                       return call.ok();
                   });
}

// Searches only this device, through the kit's own target list, so a target of the same name on
// another device is not found. The comparison is exact, and the first match wins.
HV_C_API int HV_CALL hvTrackerDeviceFindTarget(HvTrackerDevice* device, const char* name, HvTrackerTarget** outTarget)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerDevice* d = call.handle(device, "device");
                       if (!d || !call.pointer(name, "name") || !call.pointer(outTarget, "outTarget"))
                           return call.result();
                       for (unsigned int index = 0; index < d->device->getNumTargets(); ++index)
                       {
                           TrackerTarget* target = d->device->getTargetByIndex(index);
                           if (std::string(target->getName()) == name)
                           {
                               *outTarget = wrapperOf(d->system, target);
                               // wrapDevices gave each target a wrapper, so a target without one
                               // means that this rule was broken. Hence HV_ERROR_INTERNAL and not
                               // HV_ERROR_NOT_FOUND; outTarget is null in that case.
                               return *outTarget ? call.ok() : call.fail(HV_ERROR_INTERNAL, "the target has no handle");
                           }
                       }
                       return call.fail(HV_ERROR_NOT_FOUND, std::string("no target named \"") + name +
                                                                "\" on the device \"" + d->device->getName() + "\"");
                   });
}

HV_C_API int HV_CALL hvTrackerTargetGetName(HvTrackerTarget* target, const char** outName)
{
    return readValue(__func__, target, "target", outName, "outName",
                     [](const HvTrackerTarget& t) { return t.target->getName(); });
}

HV_C_API int HV_CALL hvTrackerTargetGetId(HvTrackerTarget* target, int* outId)
{
    return readValue(__func__, target, "target", outId, "outId",
                     [](const HvTrackerTarget& t) { return t.target->getId(); });
}

// The kit's type is given out as its number, which hvTrackerSystemGetDefaultTarget takes back as a
// role.
HV_C_API int HV_CALL hvTrackerTargetGetRole(HvTrackerTarget* target, int* outRole)
{
    return readValue(__func__, target, "target", outRole, "outRole",
                     [](const HvTrackerTarget& t) { return t.target->getType(); });
}

// Gives the wrapper that wrapDevices linked to the target, the same pointer as from
// hvTrackerSystemGetDevice. It belongs to the system and is not to be freed.
HV_C_API int HV_CALL hvTrackerTargetGetDevice(HvTrackerTarget* target, HvTrackerDevice** outDevice)
{
    return readValue(__func__, target, "target", outDevice, "outDevice",
                     [](const HvTrackerTarget& t) { return t.device; });
}

// Differs from hvTrackerTargetGetLocalPose only in the getter the lambda calls. poseOf does the
// checks and the copying for both.
HV_C_API int HV_CALL hvTrackerTargetGetPose(HvTrackerTarget* target, float outPose[16], int* outIsNew)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       return poseOf(call, target, outPose, outIsNew,
                                     [](TrackerTarget& t, holvek::common::Matrix4& pose) { return t.getPose(pose); });
                   });
}

HV_C_API int HV_CALL hvTrackerTargetGetLocalPose(HvTrackerTarget* target, float outPose[16], int* outIsNew)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       return poseOf(call, target, outPose, outIsNew,
                                     [](TrackerTarget& t, holvek::common::Matrix4& pose)
                                     { return t.getLocalPose(pose); });
                   });
}

HV_C_API int HV_CALL hvTrackerTargetIsVisible(HvTrackerTarget* target, int* outVisible)
{
    return readValue(__func__, target, "target", outVisible, "outVisible",
                     [](const HvTrackerTarget& t) { return t.target->isVisible(); });
}

// A target without a button capability counts as having 0 buttons. That is a success, so a caller
// can loop over the count without treating such targets apart.
HV_C_API int HV_CALL hvTrackerTargetGetButtonCount(HvTrackerTarget* target, unsigned int* outCount)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerTarget* t = call.handle(target, "target");
                       if (!t || !call.pointer(outCount, "outCount"))
                           return call.result();
                       ITrackerCapability* buttons =
                           t->target->getCapability(ITrackerCapability::CAPABILITY_TYPE_BUTTON);
                       *outCount = buttons ? buttons->getNumButtons() : 0;
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvTrackerTargetIsButtonPressed(HvTrackerTarget* target, unsigned int index, int* outPressed)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerTarget* t = call.handle(target, "target");
                       if (!t || !call.pointer(outPressed, "outPressed"))
                           return call.result();
                       ITrackerCapability* buttons =
                           t->target->getCapability(ITrackerCapability::CAPABILITY_TYPE_BUTTON);
                       // With no button capability the count is 0, so the test below refuses any
                       // index. That test is therefore also what keeps the later call on buttons
                       // from using a null pointer.
                       const unsigned int count = buttons ? buttons->getNumButtons() : 0;
                       // With three buttons the indices 0 to 2 pass and 3 is refused. This is an
                       // error and not a button reported as released, so outPressed is left
                       // unwritten.
                       if (index >= count)
                           return call.fail(HV_ERROR_INVALID_ARGUMENT, "button " + std::to_string(index) +
                                                                           " of the target \"" + t->target->getName() +
                                                                           "\", which has " + std::to_string(count));
                       *outPressed = buttons->isButtonPressed(index);
                       return call.ok();
                   });
}

// Switches the stylus mouse of this system. Target and button mapping are set by separate calls,
// and this one touches neither.
HV_C_API int HV_CALL hvStylusMouseSetEnabled(HvTrackerSystem* system, int enabled)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerSystem* s = call.handle(system, "system");
                       if (!s)
                           return call.result();
                       s->system->getTrackerMouseSimulator()->setEnabled(enabled != 0);
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvStylusMouseIsEnabled(HvTrackerSystem* system, int* outEnabled)
{
    return readValue(__func__, system, "system", outEnabled, "outEnabled",
                     [](const HvTrackerSystem& s) { return s.system->getTrackerMouseSimulator()->isEnabled(); });
}

// Chooses the target that drives the mouse. A null target is valid and takes the present one away,
// which is why target is looked up only when it is given.
HV_C_API int HV_CALL hvStylusMouseSetTarget(HvTrackerSystem* system, HvTrackerTarget* target)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerSystem* s = call.handle(system, "system");
                       if (!s)
                           return call.result();
                       HvTrackerTarget* t = nullptr;
                       if (target)
                       {
                           t = call.handle(target, "target");
                           if (!t)
                               return call.result();
                           // A target's life is tied to its own system. One from another system
                           // could end while this system's simulator still used it.
                           if (t->system != s)
                               return call.fail(HV_ERROR_INVALID_ARGUMENT, "target belongs to another tracker system");
                       }
                       // The simulator gets the kit's target, not the wrapper.
                       s->system->getTrackerMouseSimulator()->setTrackerTarget(t ? t->target : nullptr);
                       return call.ok();
                   });
}

// Maps one stylus button per call, and the others keep their mapping. HV_MOUSE_BUTTON_NONE is
// accepted as a mapping.
HV_C_API int HV_CALL hvStylusMouseSetButtonMapping(HvTrackerSystem* system, int stylusButton, int mouseButton)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerSystem* s = call.handle(system, "system");
                       if (!s)
                           return call.result();
                       // The limit is cast to int so that the comparison stays signed. The message
                       // spells out 0, 1 and 2, so it has to be changed along with
                       // MAX_NUM_STYLUS_BUTTONS.
                       if (stylusButton < 0 ||
                           stylusButton >= static_cast<int>(TrackerMouseSimulator::MAX_NUM_STYLUS_BUTTONS))
                           return call.fail(HV_ERROR_INVALID_ARGUMENT, "stylus button " + std::to_string(stylusButton) +
                                                                           ": the stylus mouse maps 0, 1 and 2");
                       // Each value is compared by itself, so these constants need not be
                       // consecutive, unlike the log levels or window types that are tested as
                       // ranges. They still have to match TrackerMouseSimulator::MouseButton for
                       // the cast below.
                       if (mouseButton != HV_MOUSE_BUTTON_NONE && mouseButton != HV_MOUSE_BUTTON_LEFT &&
                           mouseButton != HV_MOUSE_BUTTON_RIGHT && mouseButton != HV_MOUSE_BUTTON_MIDDLE)
                           return call.fail(HV_ERROR_INVALID_ARGUMENT,
                                            "mouse button " + std::to_string(mouseButton) +
                                                " is none of HV_MOUSE_BUTTON_NONE, _LEFT, _RIGHT, _MIDDLE");
                       s->system->getTrackerMouseSimulator()->setButtonMapping(
                           stylusButton, static_cast<TrackerMouseSimulator::MouseButton>(mouseButton));
                       return call.ok();
                   });
}
