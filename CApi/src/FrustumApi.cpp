// A viewport's stereo frustum: the head pose in, per-eye matrices out, and its stereo parameters.

#include "Wrappers.h"

#include <cmath>
#include <string>

using holvek::capi::Call;
using holvek::capi::finite;
using holvek::capi::guarded;
using holvek::capi::readValue;
using holvek::common::Matrix4;
using holvek::common::Unit;
using holvek::stereo::StereoFrustum;

namespace
{

// The frustum of the handle and the eye of the argument, for the per-eye reads.
template <typename Read>
int readEye(Call& call, HvStereoFrustum* frustum, int eye, void* out, const char* name, Read read)
{
    // Meant to be called inside a guarded body: it records failures in the caller's Call, and what
    // read throws is caught by the guarded around it.
    HvStereoFrustum* f = call.handle(frustum, "frustum");
    StereoFrustum::StereoEye which;
    // The checks run from left to right and the first failure gives the code, so a null out
    // together with a bad eye reports the null pointer. The variable which has no value until
    // eyeOf succeeds, and the return below keeps it from being used before that. The out pointer
    // comes as void because it is only tested for null here; read writes through its own typed
    // pointer.
    if (!f || !call.pointer(out, name) || !holvek::capi::eyeOf(call, eye, which))
        return call.result();
    read(*f->frustum, which);
    return call.ok();
}

} // namespace

HV_C_API int HV_CALL hvStereoFrustumSetHeadPose(HvStereoFrustum* frustum, const float pose[16], int unit)
{
    return guarded(
        __func__,
        [&](Call& call)
        {
            HvStereoFrustum* f = call.handle(frustum, "frustum");
            Unit::Type u;
            // An array parameter is a plain pointer in C and C++, so null is all that can be
            // detected: the caller must supply 16 readable floats. The unit u is set by unitOf and
            // must not be read unless this whole test passes.
            if (!f || !call.pointer(pose, "pose") || !holvek::capi::unitOf(call, unit, u))
                return call.result();
            // Asked before setHeadPose so that the two reasons for a refusal get different codes.
            // With tracking known to be on, a false from setHeadPose can be put down to the
            // numbers in the pose.
            if (!f->frustum->isHeadTrackingEnabled())
                return call.fail(HV_ERROR_NOT_AVAILABLE, "head tracking is off: the frustum keeps its last head pose");
            if (!f->frustum->setHeadPose(holvek::capi::matrixOf(pose), u))
                return call.fail(HV_ERROR_INVALID_ARGUMENT,
                                 "the pose holds a NaN or an infinity: the frustum keeps its last head pose");
            return call.ok();
        });
}

HV_C_API int HV_CALL hvStereoFrustumGetHeadPose(HvStereoFrustum* frustum, int unit, float outPose[16])
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvStereoFrustum* f = call.handle(frustum, "frustum");
                       Unit::Type u;
                       if (!f || !call.pointer(outPose, "outPose") || !holvek::capi::unitOf(call, unit, u))
                           return call.result();
                       Matrix4 pose;
                       // The pose goes into a local matrix first and reaches outPose only on
                       // success, so with head tracking off the caller's array keeps its content.
                       // The unit asked for here need not be the one the pose was set in.
                       if (!f->frustum->getHeadPose(pose, u))
                           return call.fail(HV_ERROR_NOT_AVAILABLE,
                                            "head tracking is off: the frustum has no head pose");
                       holvek::capi::copyMatrix(pose, outPose);
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvStereoFrustumSetHeadTrackingEnabled(HvStereoFrustum* frustum, int enabled)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvStereoFrustum* f = call.handle(frustum, "frustum");
                       if (!f)
                           return call.result();
                       // Follows the C rule for truth values: 0 switches tracking off and any
                       // other number, such as 2 or -1, switches it on.
                       f->frustum->setHeadTrackingEnabled(enabled != 0);
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvStereoFrustumIsHeadTrackingEnabled(HvStereoFrustum* frustum, int* outEnabled)
{
    return readValue(__func__, frustum, "frustum", outEnabled, "outEnabled",
                     [](const HvStereoFrustum& f) { return f.frustum->isHeadTrackingEnabled(); });
}

HV_C_API int HV_CALL hvStereoFrustumGetViewMatrix(HvStereoFrustum* frustum, int eye, float outView[16])
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       // The outer guarded supplies the Call and catches exceptions, while readEye
                       // does the checking, so the lambda runs only with a live frustum, a valid
                       // eye and a non-null outView. The per-eye reads below share this shape.
                       return readEye(call, frustum, eye, outView, "outView",
                                      [&](StereoFrustum& f, StereoFrustum::StereoEye e)
                                      {
                                          Matrix4 view;
                                          // Filled in a local matrix and copied afterwards, so if
                                          // getViewMatrix throws, the caller's 16 floats have not
                                          // been touched.
                                          f.getViewMatrix(e, view);
                                          holvek::capi::copyMatrix(view, outView);
                                      });
                   });
}

HV_C_API int HV_CALL hvStereoFrustumGetProjectionMatrix(HvStereoFrustum* frustum, int eye, float outProjection[16])
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       // The eye must be passed for the projection too, since each eye has its own
                       // bounds, as hvStereoFrustumGetBounds shows. Use the same eye here and for
                       // the view matrix when drawing one image.
                       return readEye(call, frustum, eye, outProjection, "outProjection",
                                      [&](StereoFrustum& f, StereoFrustum::StereoEye e)
                                      {
                                          Matrix4 projection;
                                          f.getProjectionMatrix(e, projection);
                                          holvek::capi::copyMatrix(projection, outProjection);
                                      });
                   });
}

HV_C_API int HV_CALL hvStereoFrustumGetTrackerToWorld(HvStereoFrustum* frustum, float outTrackerToWorld[16])
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvStereoFrustum* f = call.handle(frustum, "frustum");
                       if (!f || !call.pointer(outTrackerToWorld, "outTrackerToWorld"))
                           return call.result();
                       // This transform belongs to the frustum as a whole, so there is no eye to
                       // convert and the handle and pointer are checked directly instead of
                       // through readEye.
                       Matrix4 trackerToWorld;
                       f->frustum->getTrackerToWorldTransform(trackerToWorld);
                       holvek::capi::copyMatrix(trackerToWorld, outTrackerToWorld);
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvStereoFrustumGetEyePosition(HvStereoFrustum* frustum, int eye, float outPosition[3])
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       return readEye(call, frustum, eye, outPosition, "outPosition",
                                      [&](StereoFrustum& f, StereoFrustum::StereoEye e)
                                      {
                                          // The reference points into data the frustum keeps, so
                                          // the three coordinates are copied out at once and
                                          // nothing of it is held after the call. The caller's
                                          // array needs room for 3 floats, against 16 for the
                                          // matrices.
                                          const holvek::common::Vector3& position = f.getEyePosition(e);
                                          outPosition[0] = position.x;
                                          outPosition[1] = position.y;
                                          outPosition[2] = position.z;
                                      });
                   });
}

HV_C_API int HV_CALL hvStereoFrustumGetBounds(HvStereoFrustum* frustum, int eye, HvFrustumBounds* outBounds)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       return readEye(call, frustum, eye, outBounds, "outBounds",
                                      [&](StereoFrustum& f, StereoFrustum::StereoEye e)
                                      {
                                          // The C struct below is filled by position, in the order
                                          // left, right, top, bottom, near, far. Since the members
                                          // are given without names, a change in the order of
                                          // HvFrustumBounds would swap values here without a word
                                          // from the compiler.
                                          const StereoFrustum::Bounds& bounds = f.getBounds(e);
                                          *outBounds = HvFrustumBounds{bounds.left,   bounds.right,    bounds.top,
                                                                       bounds.bottom, bounds.nearClip, bounds.farClip};
                                      });
                   });
}

// Sets both planes or neither: the pair is checked as the caller gave it, then stored, and the
// near plane is put back if the frustum refuses.
HV_C_API int HV_CALL hvStereoFrustumSetClipPlanes(HvStereoFrustum* frustum, float nearClip, float farClip, int unit)
{
    return guarded(
        __func__,
        [&](Call& call)
        {
            HvStereoFrustum* f = call.handle(frustum, "frustum");
            Unit::Type u;
            if (!f || !holvek::capi::unitOf(call, unit, u))
                return call.result();
            // Both distances are in the same unit, so they can be compared before any conversion.
            // The pair 0.1 and 10 passes; 0 and 10 fails because near must be above 0, and 0.5
            // with 0.5 fails because far must lie beyond near. Infinity is no way to ask for an
            // endless far plane.
            if (!(std::isfinite(nearClip) && std::isfinite(farClip) && nearClip > 0.0f && farClip > nearClip))
                return call.fail(HV_ERROR_INVALID_ARGUMENT,
                                 "clip planes " + std::to_string(nearClip) + " and " + std::to_string(farClip) +
                                     " refused: the near distance must be above 0 and the far one beyond it");
            // Read before the first setter, as setNearClip overwrites it. Metres are used whatever
            // unit the caller chose, so that the value can go back without a conversion by way of
            // that unit.
            const float oldNear = f->frustum->getNearClip(Unit::METERS);
            // The second setter runs only if the first succeeds. Two distances that differ in the
            // caller's unit can round to the same float in metres, which is how a pair that passed
            // the check above may still be refused.
            if (!f->frustum->setNearClip(nearClip, u) || !f->frustum->setFarClip(farClip, u))
            {
                // Needed when the near plane was taken and the far one was not: without it the
                // frustum would keep the new near plane with the old far one.
                f->frustum->setNearClip(oldNear, Unit::METERS);
                return call.fail(HV_ERROR_INVALID_ARGUMENT, "clip planes " + std::to_string(nearClip) + " and " +
                                                                std::to_string(farClip) +
                                                                " refused: too close to tell apart in metres");
            }
            return call.ok();
        });
}

HV_C_API int HV_CALL hvStereoFrustumGetClipPlanes(HvStereoFrustum* frustum, int unit, float* outNear, float* outFar)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvStereoFrustum* f = call.handle(frustum, "frustum");
                       Unit::Type u;
                       // Both pointers and the unit are checked before either plane is written, so
                       // the caller never gets one value without the other. When both pointers are
                       // null, the error names outNear, the first one tested.
                       if (!f || !call.pointer(outNear, "outNear") || !call.pointer(outFar, "outFar") ||
                           !holvek::capi::unitOf(call, unit, u))
                           return call.result();
                       *outNear = f->frustum->getNearClip(u);
                       *outFar = f->frustum->getFarClip(u);
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvStereoFrustumSetEyeSeparation(HvStereoFrustum* frustum, float interPupillaryDistance,
                                                     float stereoLevel, int unit)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvStereoFrustum* f = call.handle(frustum, "frustum");
                       Unit::Type u;
                       // The unit applies to the inter-pupillary distance alone; stereoLevel is
                       // passed on as a plain number. It is checked here, ahead of the distance,
                       // so when both are bad the error is about stereoLevel.
                       if (!f || !holvek::capi::unitOf(call, unit, u) || !finite(call, stereoLevel, "stereoLevel"))
                           return call.result();
                       // Zero is a valid distance, so the test is >= and not >. A negative one
                       // such as -0.06 is refused, as are NaN and infinity.
                       if (!(std::isfinite(interPupillaryDistance) && interPupillaryDistance >= 0.0f))
                           return call.fail(HV_ERROR_INVALID_ARGUMENT, "inter-pupillary distance " +
                                                                           std::to_string(interPupillaryDistance) +
                                                                           " refused: it must be finite and 0 or more");
                       // Both values have passed by now, so a refusal means that this function and
                       // the frustum disagree on what is valid, hence the internal error. The
                       // distance is set first, and a refused stereoLevel does not undo it.
                       if (!f->frustum->setInterPupillaryDistance(interPupillaryDistance, u) ||
                           !f->frustum->setStereoLevel(stereoLevel))
                           return call.fail(HV_ERROR_INTERNAL, "the frustum refused an eye separation it should take");
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvStereoFrustumGetEyeSeparation(HvStereoFrustum* frustum, int unit,
                                                     float* outInterPupillaryDistance, float* outStereoLevel)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvStereoFrustum* f = call.handle(frustum, "frustum");
                       Unit::Type u;
                       // As with the clip planes, everything is checked before the first write, so
                       // the two outputs are filled together or stay as they were. Only the
                       // distance depends on the unit.
                       if (!f || !call.pointer(outInterPupillaryDistance, "outInterPupillaryDistance") ||
                           !call.pointer(outStereoLevel, "outStereoLevel") || !holvek::capi::unitOf(call, unit, u))
                           return call.result();
                       *outInterPupillaryDistance = f->frustum->getInterPupillaryDistance(u);
                       *outStereoLevel = f->frustum->getStereoLevel();
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvStereoFrustumSetWorldScale(HvStereoFrustum* frustum, float scale)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvStereoFrustum* f = call.handle(frustum, "frustum");
                       if (!f)
                           return call.result();
                       // The scale counts world units per metre: 1 suits a scene modelled in
                       // metres, 100 one modelled in centimetres. Zero would shrink the world to a
                       // point and a negative scale would mirror it, so both are refused and the
                       // frustum keeps its scale.
                       if (!(std::isfinite(scale) && scale > 0.0f))
                           return call.fail(HV_ERROR_INVALID_ARGUMENT,
                                            "world scale " + std::to_string(scale) +
                                                " refused: world units per metre must be finite and "
                                                "above 0");
                       f->frustum->setWorldScale(scale);
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvStereoFrustumGetWorldScale(HvStereoFrustum* frustum, float* outScale)
{
    // readValue makes the handle and pointer checks before it calls this lambda, so the frustum
    // can be used here without testing it again.
    return readValue(__func__, frustum, "frustum", outScale, "outScale",
                     [](const HvStereoFrustum& f) { return f.frustum->getWorldScale(); });
}
