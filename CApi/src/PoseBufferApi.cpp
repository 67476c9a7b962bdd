// A target's pose ring and the poses read between and beyond its elements.

#include "Wrappers.h"

#include <cmath>
#include <string>
#include <vector>

using holvek::capi::Call;
using holvek::capi::guarded;
using holvek::capi::readValue;
using holvek::tracker::TrackerTarget;

namespace
{

// The kit's elements are read into this thread's scratch ring first, which grows only past the
// largest ring read so far: a frame's read allocates nothing.
template <typename Read>
int readPoses(Call& call, HvTrackerTarget* target, unsigned int maxCount, HvPoseData* out, unsigned int* outCount,
              Read read)
{
    // Checks run before anything is written, so a refused call leaves out and outCount as they
    // were.
    HvTrackerTarget* t = call.handle(target, "target");
    if (!t || !call.pointer(outCount, "outCount"))
        return call.result();
    // A null out is accepted when maxCount is 0. Such a call then reports 0 poses, not the number
    // the ring holds, so it cannot be used to ask for the size to allocate.
    if (maxCount > 0 && !call.pointer(out, "out"))
        return call.result();
    // The smaller of the caller's space and the ring's size. With maxCount 500 and a ring of 100,
    // room is 100, so a generous maxCount does not enlarge the scratch.
    const unsigned int room = maxCount < t->poseBufferSize ? maxCount : t->poseBufferSize;
    // Each caller passes its own lambda type, so each instantiation of this template has its own
    // scratch per thread. Two threads reading at once do not share one.
    thread_local std::vector<TrackerTarget::PoseData> scratch;
    if (scratch.size() < room)
        scratch.resize(room);
    // With room 0 the target is not asked at all. Otherwise read must return how many poses it
    // wrote, at most room, since that number alone bounds the copy into out.
    const int count = room ? read(*t->target, room, scratch.data()) : 0;
    for (int index = 0; index < count; ++index)
    {
        // Copied field by field, because the kit's element holds a matrix object while HvPoseData
        // holds plain floats.
        out[index].time = scratch[index].time;
        holvek::capi::copyMatrix(scratch[index].pose, out[index].pose);
    }
    *outCount = static_cast<unsigned int>(count);
    return call.ok();
}

// Records the failure in call before returning false, so a caller only has to return
// call.result(). The argument's name goes into the message to tell minAge from maxAge.
bool finiteAge(Call& call, double value, const char* argument)
{
    // The isfinite test refuses infinity, which the comparison alone would let through; NaN fails
    // both. An open-ended range therefore needs a large finite maxAge.
    if (std::isfinite(value) && value >= 0.0)
        return true;
    call.fail(HV_ERROR_INVALID_ARGUMENT,
              std::string(argument) + " " + std::to_string(value) + " refused: it is a time in seconds, 0 or more");
    return false;
}

} // namespace

HV_C_API int HV_CALL hvTrackerTargetSetPoseBufferingEnabled(HvTrackerTarget* target, int enabled)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerTarget* t = call.handle(target, "target");
                       if (!t)
                           return call.result();
                       t->target->setPoseBufferingEnabled(enabled != 0);
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvTrackerTargetIsPoseBufferingEnabled(HvTrackerTarget* target, int* outEnabled)
{
    return readValue(__func__, target, "target", outEnabled, "outEnabled",
                     [](const HvTrackerTarget& t) { return t.target->isPoseBufferingEnabled(); });
}

// Changes the ring's length and the wrapper's record of it together. readPoses limits its reads by
// that record, so a resize that bypassed this function would leave the limit wrong.
HV_C_API int HV_CALL hvTrackerTargetResizePoseBuffer(HvTrackerTarget* target, unsigned int size)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerTarget* t = call.handle(target, "target");
                       if (!t)
                           return call.result();
                       if (size == 0)
                           return call.fail(HV_ERROR_INVALID_ARGUMENT,
                                            "a pose ring of 0 poses refused: the ring stays as it was");
                       t->target->resizePoseBuffer(size);
                       // Set only after the resize has returned: if that throws, the recorded size
                       // still describes the old ring.
                       t->poseBufferSize = size;
                       return call.ok();
                   });
}

// Reads the ring without an age limit. The lambda only picks the getter; checks, scratch and
// copying are in readPoses.
HV_C_API int HV_CALL hvTrackerTargetGetPoseBuffer(HvTrackerTarget* target, unsigned int maxCount, HvPoseData* out,
                                                  unsigned int* outCount)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       return readPoses(call, target, maxCount, out, outCount,
                                        [](TrackerTarget& t, unsigned int room, TrackerTarget::PoseData* poses)
                                        { return t.getPoseBuffer(room, poses); });
                   });
}

HV_C_API int HV_CALL hvTrackerTargetGetPoseBufferRange(HvTrackerTarget* target, double minAge, double maxAge,
                                                       unsigned int maxCount, HvPoseData* out, unsigned int* outCount)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       // The ages are checked before the handle and the pointers, so a call with
                       // several faults reports the age first. The two ages are not compared with
                       // each other; they go to the target as given.
                       if (!finiteAge(call, minAge, "minAge") || !finiteAge(call, maxAge, "maxAge"))
                           return call.result();
                       return readPoses(call, target, maxCount, out, outCount,
                                        [&](TrackerTarget& t, unsigned int room, TrackerTarget::PoseData* poses)
                                        { return t.getPoseBufferRange(minAge, maxAge, room, poses); });
                   });
}

// Gives one pose whose age lies between the two limits, in seconds. The [16] in the parameter is
// only a pointer to the compiler, so the caller has to provide room for sixteen floats.
HV_C_API int HV_CALL hvTrackerTargetGetBufferedPose(HvTrackerTarget* target, double minAge, double maxAge,
                                                    float outPose[16])
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerTarget* t = call.handle(target, "target");
                       if (!t || !call.pointer(outPose, "outPose"))
                           return call.result();
                       if (!finiteAge(call, minAge, "minAge") || !finiteAge(call, maxAge, "maxAge"))
                           return call.result();
                       // The pose is read into a local first, so outPose stays untouched when the
                       // ring has nothing to give.
                       holvek::common::Matrix4 pose;
                       if (!t->target->getBufferedPose(minAge, maxAge, pose))
                           return call.fail(HV_ERROR_NOT_AVAILABLE, std::string("the pose ring of the target \"") +
                                                                        t->target->getName() +
                                                                        "\" holds no pose of that age");
                       holvek::capi::copyMatrix(pose, outPose);
                       return call.ok();
                   });
}

// Gives the pose at one exact age, worked out between ring elements. An age of 0 is allowed.
HV_C_API int HV_CALL hvTrackerTargetGetInterpolatedPose(HvTrackerTarget* target, double age, float outPose[16])
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerTarget* t = call.handle(target, "target");
                       if (!t || !call.pointer(outPose, "outPose") || !finiteAge(call, age, "age"))
                           return call.result();
                       holvek::common::Matrix4 pose;
                       // Fails when the age lies further back than the ring reaches, for instance
                       // 2 s when the stored poses cover only the last second, or when nothing has
                       // been buffered.
                       if (!t->target->getInterpolatedPose(age, pose))
                           return call.fail(HV_ERROR_NOT_AVAILABLE, std::string("the pose ring of the target \"") +
                                                                        t->target->getName() +
                                                                        "\" does not reach back " +
                                                                        std::to_string(age) + " s (is buffering on?)");
                       holvek::capi::copyMatrix(pose, outPose);
                       return call.ok();
                   });
}

// Takes a time into the future, not an age: ahead 0.02 asks for the pose 20 ms from now. Negative
// values are refused, and hvTrackerTargetGetInterpolatedPose serves the past instead.
HV_C_API int HV_CALL hvTrackerTargetGetPredictedPose(HvTrackerTarget* target, double ahead, float outPose[16])
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerTarget* t = call.handle(target, "target");
                       if (!t || !call.pointer(outPose, "outPose") || !finiteAge(call, ahead, "ahead"))
                           return call.result();
                       holvek::common::Matrix4 pose;
                       // Motion can only be carried forward from at least two stored poses, so a
                       // ring that has just begun to fill fails here.
                       if (!t->target->getPredictedPose(ahead, pose))
                           return call.fail(HV_ERROR_NOT_AVAILABLE,
                                            std::string("the pose ring of the target \"") + t->target->getName() +
                                                "\" holds fewer than two poses (is buffering on?)");
                       holvek::capi::copyMatrix(pose, outPose);
                       return call.ok();
                   });
}
