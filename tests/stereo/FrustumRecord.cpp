/*
 * Takes a snapshot of what a frustum reports and compares two of them within a tolerance. record
 * calls the getters, numbers flattens a snapshot into named floats in a fixed order, and
 * sameFrustum walks two such lists side by side by index, so a failure can name the exact matrix
 * element or bound that is off.
 */
#include "FrustumRecord.h"

#include <cmath>
#include <sstream>
#include <vector>

namespace holvek::stereo::test
{

using common::Unit;

FrustumRecord record(StereoFrustum& frustum)
{
    FrustumRecord r{};
    // Read first: it must bring the frustum up to date by itself.
    frustum.getTrackerToWorldTransform(r.trackerToWorld);
    r.interPupillaryDistance = frustum.getInterPupillaryDistance(Unit::METERS);
    r.stereoLevel = frustum.getStereoLevel();
    r.worldScale = frustum.getWorldScale();
    r.fieldOfViewScale = frustum.getFieldOfViewScale();
    r.zeroParallaxOffset = frustum.getZeroParallaxOffset();
    r.nearClip = frustum.getNearClip(Unit::METERS);
    r.farClip = frustum.getFarClip(Unit::METERS);
    r.headTracking = frustum.isHeadTrackingEnabled();
    r.headRotation = frustum.isHeadRotationEnabled();
    // Zeroed beforehand so that a getHeadPose that wrote nothing would still leave a defined value
    // to compare.
    r.headPose = common::Matrix4::ZERO();
    frustum.getHeadPose(r.headPose, Unit::METERS);
    for (int e = 0; e < 3; ++e)
    {
        // The loop counter is the enumerator's value, so the three eyes must keep the values 0 to
        // 2, and slot e in each array belongs to the eye with that value.
        const auto eye = static_cast<StereoFrustum::StereoEye>(e);
        frustum.getViewMatrix(eye, r.view[e]);
        frustum.getProjectionMatrix(eye, r.projection[e]);
        r.bounds[e] = frustum.getBounds(eye);
        r.eye[e] = frustum.getEyePosition(eye);
    }
    return r;
}

namespace
{

struct Named
{
    std::string name;
    float value;
};

// Every record gives the same 164 entries: 9 settings, 32 matrix elements shared by the eyes, and
// 41 for each of the three eyes (32 matrix elements, 6 bounds, 3 coordinates). A value added here
// is compared without further change; a field left out goes unchecked.
std::vector<Named> numbers(const FrustumRecord& r)
{
    std::vector<Named> n = {{"interPupillaryDistance", r.interPupillaryDistance},
                            {"stereoLevel", r.stereoLevel},
                            {"worldScale", r.worldScale},
                            {"fieldOfViewScale", r.fieldOfViewScale},
                            {"zeroParallaxOffset", r.zeroParallaxOffset},
                            {"nearClip", r.nearClip},
                            {"farClip", r.farClip},
                            {"headTracking", r.headTracking ? 1.0f : 0.0f},
                            {"headRotation", r.headRotation ? 1.0f : 0.0f}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            const std::string element = "[" + std::to_string(i) + "][" + std::to_string(j) + "]";
            n.push_back({"headPose" + element, r.headPose[i][j]});
            n.push_back({"trackerToWorld" + element, r.trackerToWorld[i][j]});
        }
    for (int e = 0; e < 3; ++e)
    {
        const std::string eye = "eye " + std::to_string(e) + " ";
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
            {
                const std::string element = "[" + std::to_string(i) + "][" + std::to_string(j) + "]";
                n.push_back({eye + "view" + element, r.view[e][i][j]});
                n.push_back({eye + "projection" + element, r.projection[e][i][j]});
            }
        const StereoFrustum::Bounds& b = r.bounds[e];
        n.push_back({eye + "bounds.left", b.left});
        n.push_back({eye + "bounds.right", b.right});
        n.push_back({eye + "bounds.top", b.top});
        n.push_back({eye + "bounds.bottom", b.bottom});
        n.push_back({eye + "bounds.nearClip", b.nearClip});
        n.push_back({eye + "bounds.farClip", b.farClip});
        n.push_back({eye + "position.x", r.eye[e].x});
        n.push_back({eye + "position.y", r.eye[e].y});
        n.push_back({eye + "position.z", r.eye[e].z});
    }
    return n;
}

} // namespace

testing::AssertionResult sameFrustum(const FrustumRecord& actual, const FrustumRecord& expected, float tolerance)
{
    const std::vector<Named> a = numbers(actual), b = numbers(expected);
    std::ostringstream differences;
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        // The clip distances reach 1e5: their tolerance is relative.
        const float allowed = tolerance * std::fmax(1.0f, std::fabs(b[i].value));
        // With a tolerance of 1e-5 an expected 100000 may be off by 1, and an expected 0.1 by
        // 1e-5. The negated <= makes a NaN count as a difference, where a plain > would let it
        // pass; the equality then accepts equal infinities, whose difference is itself NaN.
        if (!(std::fabs(a[i].value - b[i].value) <= allowed) && !(a[i].value == b[i].value))
        {
            // The counter rises for each difference but only the first eight are listed: 20 of
            // them give 8 lines and a total of 20.
            if (count++ < 8)
                differences << "\n  " << a[i].name << ": " << a[i].value << " instead of " << b[i].value;
        }
    }
    if (count == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << count << " values differ by more than " << tolerance << differences.str();
}

} // namespace holvek::stereo::test
