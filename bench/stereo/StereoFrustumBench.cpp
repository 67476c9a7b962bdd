/*
 * Times the kit's stereo frustum against two glm versions on the same 64 head poses. The pose
 * table is built and converted to each library's matrix type before the timed loop, so a pass
 * costs one pose change and the six matrices, not the conversion. GlmFrustum works lazily: its
 * setters only mark state as stale and the first matrix read recalculates. The FULL template flag
 * adds a change of viewport scale to each pass, which makes the display part stale too.
 */
#include "holvek/stereo/StereoFrustum.h"
#include "holvek/stereo/StereoViewport.h"

#include "PeerCheck.h"
#include "stereo/GlmStereoPeer.h"

#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>

// One frame of a head-tracked application: a new head pose, then the view and projection matrices of
// the three eyes (which runs the frustum's full recalculation once). The glm peer computes the same
// geometry with the same steps: display rotation, viewport centre, tracker-to-display inverse, eyes,
// view rotation, per-eye bounds and glm::frustum. A second glm peer is the floor for the usual
// frame: the display part computed once before the loop, and the head-dependent arithmetic written
// straight into the output matrices, without a class, a recalculation flag or a copy.

namespace
{

using holvek::common::Matrix4;
using holvek::common::Unit;
using holvek::stereo::StereoFrustum;

constexpr std::size_t POSES = 64;

// Head poses on a small circle in front of the frustum's built-in display, slightly turned.
struct Pose
{
    float x, y, z, yaw;
};

std::array<Pose, POSES> poses()
{
    std::array<Pose, POSES> result{};
    for (std::size_t i = 0; i < POSES; ++i)
    {
        // Index 0 gives (0.1, 0, 1) with no yaw; index 16 gives t = pi/2, so about (0, 0.05, 1)
        // with a yaw of 0.2 rad. The table stops one step short of the full circle, so wrapping to
        // index 0 neither repeats a pose nor jumps.
        const float t = 6.2831853f * static_cast<float>(i) / POSES;
        result[i] = Pose{0.1f * std::cos(t), 0.05f * std::sin(t), 1.0f + 0.02f * std::sin(2 * t), 0.2f * std::sin(t)};
    }
    return result;
}

Matrix4 holvekPose(const Pose& p)
{
    const float c = std::cos(p.yaw), s = std::sin(p.yaw);
    // The arguments run row by row, with the translation ending the first three rows. It is the
    // same turn about +y that glmPose builds, where glm's column order puts the translation in
    // pose[3].
    return Matrix4(c, 0, s, p.x, 0, 1, 0, p.y, -s, 0, c, p.z, 0, 0, 0, 1);
}

glm::mat4 glmPose(const Pose& p)
{
    glm::mat4 pose = glm::rotate(glm::mat4(1.0f), p.yaw, glm::vec3(0, 1, 0));
    pose[3] = glm::vec4(p.x, p.y, p.z, 1.0f);
    return pose;
}

// With everything, the display part too, recalculated each time (as after a window move), or only
// the head-dependent part (the usual frame).
template <bool FULL> void frustumFrameHolvek(benchmark::State& state)
{
    std::array<Matrix4, POSES> inputs;
    const auto all = poses();
    for (std::size_t i = 0; i < POSES; ++i)
        inputs[i] = holvekPose(all[i]);
    auto* viewport = new holvek::stereo::StereoViewport(0, 0, 1600, 1200);
    StereoFrustum& frustum = *viewport->getStereoFrustum();
    Matrix4 view[3], projection[3];
    std::size_t i = 0;
    for (auto _ : state)
    {
        // Consecutive passes hand over different values, so even a setter that skips an unchanged
        // value would see a change. POSES is even, which keeps this true across the wrap: index 63
        // passes 1.0 and index 0 passes 1.001.
        if (FULL)
            frustum.setFieldOfViewScale(i % 2 ? 1.0f : 1.001f);
        frustum.setHeadPose(inputs[i], Unit::METERS);
        for (int e = 0; e < 3; ++e)
        {
            frustum.getViewMatrix(static_cast<StereoFrustum::StereoEye>(e), view[e]);
            frustum.getProjectionMatrix(static_cast<StereoFrustum::StereoEye>(e), projection[e]);
        }
        benchmark::DoNotOptimize(view);
        benchmark::DoNotOptimize(projection);
        i = (i + 1) % POSES;
    }
    viewport->removeReference();
}

void BM_StereoFrustumFrame_Holvek(benchmark::State& state)
{
    frustumFrameHolvek<false>(state);
}
BENCHMARK(BM_StereoFrustumFrame_Holvek);
void BM_StereoFrustumFullRecalculation_Holvek(benchmark::State& state)
{
    frustumFrameHolvek<true>(state);
}
BENCHMARK(BM_StereoFrustumFullRecalculation_Holvek);

// The same frustum, written with glm.
class GlmFrustum
{
public:
    void setHeadPose(const glm::mat4& pose)
    {
        m_headPosition = glm::vec3(pose[3]);
        m_headRotation = glm::mat3(pose);
        m_needsRecalculation = true;
    }
    // Changes the viewport's extent: everything is recalculated, as after a window move.
    void setFieldOfViewScale(float scale)
    {
        m_fieldOfViewScale = scale;
        // recalculate() tests m_needsRecalculation first, so this flag alone would leave the old
        // matrices in place.
        m_displayChanged = true;
        m_needsRecalculation = true;
    }
    // The first read after a setter calculates both matrices of all three eyes; the other five
    // reads of a frame return at the flag test. The reference points into this object, and a later
    // recalculation overwrites it.
    const glm::mat4& view(int eye)
    {
        recalculate();
        return m_view[eye];
    }
    const glm::mat4& projection(int eye)
    {
        recalculate();
        return m_projection[eye];
    }

private:
    static glm::mat3 rotation(float degrees, const glm::vec3& axis)
    {
        return glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis));
    }

    // Like the kit's frustum, the display-dependent part is redone only after the display changed.
    void recalculateDisplay()
    {
        const glm::vec3 X(1, 0, 0), Y(0, 1, 0);
        m_halfWidth = m_viewportMeters.x * 0.5f * m_fieldOfViewScale;
        m_halfHeight = m_viewportMeters.y * 0.5f * m_fieldOfViewScale;
        const glm::mat3 r = rotation(m_displayAngle.y, Y) * rotation(m_displayAngle.x, X);
        // Offset of the viewport's centre from the display's, as a fraction of the display width.
        // A viewport 800 pixels wide at the left edge gives (400 - 800) / 1600 = -0.25, which
        // m_displaySize.x turns into -0.1 m.
        const float u =
            ((m_viewportPosition.x - m_displayPosition.x) + m_viewportPixels.x * 0.5f - m_resolution.x * 0.5f) /
            m_resolution.x;
        // Pixel rows count downwards while the display's y axis points up, hence the subtraction
        // from the height.
        const float v = ((m_resolution.y - ((m_viewportPosition.y - m_displayPosition.y) + m_viewportPixels.y * 0.5f)) -
                         m_resolution.y * 0.5f) /
                        m_resolution.y;
        m_viewportCentre = r[0] * (u * m_displaySize.x) + r[1] * (v * m_displaySize.y);
        glm::mat4 displayToTracker(r);
        displayToTracker[3] = glm::vec4(m_displayOffset, 1.0f);
        m_trackerToDisplay = glm::inverse(displayToTracker);
        m_inverseRotation = glm::transpose(r);
        // With offset (0, 0, 0.4572) both atan2 calls give 180 degrees, so yaw is -180 and pitch
        // 180. The two half turns combine to diag(-1, -1, 1), a half turn about z.
        const float yaw = -glm::degrees(std::atan2(m_displayOffset.x, -m_displayOffset.z));
        const float pitch = glm::degrees(std::atan2(m_displayOffset.y, -m_displayOffset.z));
        m_viewRotation = rotation(yaw - m_displayAngle.y, Y) * rotation(pitch - m_displayAngle.x, X);
        m_displayChanged = false;
    }

    void recalculate()
    {
        if (!m_needsRecalculation)
            return;
        if (m_displayChanged)
            recalculateDisplay();
        const glm::vec3 headRight = m_headRotation[0];
        const float halfSeparation = m_interPupillaryDistance * 0.5f * m_stereoLevel;
        // Taken relative to the viewport centre, so that plus and minus the half extents can serve
        // as the window's edges below. With the default values each eye sits 0.03 m from the head
        // along the head's own x axis.
        const glm::vec3 eyes[2] = {m_headPosition - headRight * halfSeparation - m_viewportCentre,
                                   m_headPosition + headRight * halfSeparation - m_viewportCentre};
        const glm::vec3 aligned[3] = {m_inverseRotation * eyes[0], m_inverseRotation * eyes[1],
                                      (m_inverseRotation * eyes[0] + m_inverseRotation * eyes[1]) * 0.5f};
        // These positions include the display's offset and drive the projection; aligned is only
        // rotated and drives the view.
        m_eye[0] = glm::vec3(m_trackerToDisplay * glm::vec4(eyes[0], 1.0f));
        m_eye[1] = glm::vec3(m_trackerToDisplay * glm::vec4(eyes[1], 1.0f));
        m_eye[2] = (m_eye[0] + m_eye[1]) * 0.5f;
        // Added after the centre eye is averaged, so the offset moves only the left and right
        // eyes.
        m_eye[0].z += m_zeroParallaxOffset;
        m_eye[1].z += m_zeroParallaxOffset;
        for (int e = 0; e < 3; ++e)
        {
            m_view[e] = glm::mat4(m_viewRotation);
            m_view[e][3] = glm::vec4(-(m_worldScale * aligned[e]), 1.0f);
        }
        // Gives both eyes the same clip planes in space when a turned head puts one eye nearer the
        // display. At yaw 0.2 the left eye is 0.0119 m further away than the right, so shift is
        // 0.006 and the near distances are 0.106 and 0.094: both planes then lie 0.1 m in front of
        // the centre eye.
        const float shift = -0.5f * (m_eye[1].z - m_eye[0].z);
        const float nearClip[3] = {m_near + shift, m_near - shift, m_near};
        const float farClip[3] = {m_far + shift, m_far - shift, m_far};
        for (int e = 0; e < 3; ++e)
        {
            const glm::vec3& p = m_eye[e];
            // Similar triangles carry the window's edges from the eye's distance p.z to the near
            // plane. For p = (0, 0.05, 0.5428) and near 0.1, k is 0.184, so the top is (0.15 -
            // 0.05) * k = 0.018 and the bottom -0.037. The benchmark poses keep p.z above 0.5,
            // well clear of a division by zero.
            const float k = nearClip[e] / p.z;
            m_projection[e] =
                glm::frustum((-m_halfWidth - p.x) * k * m_worldScale, (m_halfWidth - p.x) * k * m_worldScale,
                             (-m_halfHeight - p.y) * k * m_worldScale, (m_halfHeight - p.y) * k * m_worldScale,
                             nearClip[e] * m_worldScale, farClip[e] * m_worldScale);
        }
        m_needsRecalculation = false;
    }

    float m_interPupillaryDistance = 0.06f, m_stereoLevel = 1.0f, m_worldScale = 1.0f, m_fieldOfViewScale = 1.0f;
    float m_zeroParallaxOffset = 0.0f, m_near = 0.1f, m_far = 100000.0f;
    glm::vec2 m_viewportPosition{0, 0}, m_viewportPixels{1600, 1200}, m_viewportMeters{0.4f, 0.3f};
    glm::vec2 m_displaySize{0.4f, 0.3f}, m_resolution{1600, 1200}, m_displayPosition{0, 0}, m_displayAngle{0, 0};
    glm::vec3 m_displayOffset{0.0f, 0.0f, 0.4572f};
    glm::vec3 m_headPosition{0.0f};
    glm::mat3 m_headRotation{1.0f};
    // Both flags start set, so the first read calculates even if no setter was called.
    bool m_needsRecalculation = true;
    bool m_displayChanged = true;
    float m_halfWidth = 0.0f, m_halfHeight = 0.0f;
    glm::vec3 m_viewportCentre{0.0f};
    glm::mat4 m_trackerToDisplay{1.0f};
    glm::mat3 m_inverseRotation{1.0f}, m_viewRotation{1.0f};
    glm::vec3 m_eye[3];
    glm::mat4 m_view[3], m_projection[3];
};

template <bool FULL> void frustumFrameGlm(benchmark::State& state)
{
    std::array<glm::mat4, POSES> inputs;
    const auto all = poses();
    for (std::size_t i = 0; i < POSES; ++i)
        inputs[i] = glmPose(all[i]);
    GlmFrustum frustum;
    glm::mat4 view[3], projection[3];
    std::size_t i = 0;
    for (auto _ : state)
    {
        if (FULL)
            frustum.setFieldOfViewScale(i % 2 ? 1.0f : 1.001f);
        frustum.setHeadPose(inputs[i]);
        for (int e = 0; e < 3; ++e)
        {
            view[e] = frustum.view(e);
            projection[e] = frustum.projection(e);
        }
        benchmark::DoNotOptimize(view);
        benchmark::DoNotOptimize(projection);
        i = (i + 1) % POSES;
    }
}

// The usual frame as an application writes it (GlmStereoPeer.h), checked against the kit's matrices
// over every pose before it is timed.
void BM_StereoFrustumFrame_GlmPrecomputed(benchmark::State& state)
{
    std::array<glm::mat4, POSES> inputs;
    const auto all = poses();
    for (std::size_t i = 0; i < POSES; ++i)
        inputs[i] = glmPose(all[i]);
    const holvek::bench::GlmDisplay d = holvek::bench::glmDisplay();
    holvek::bench::GlmEyes eyes;
    {
        // The viewport has to cover the whole built-in display, because glmDisplay() fixes the
        // viewport centre at zero and the half extents at 0.2 and 0.15 m.
        auto* viewport = new holvek::stereo::StereoViewport(0, 0, 1600, 1200);
        StereoFrustum& frustum = *viewport->getStereoFrustum();
        holvek::bench::PeerCheck check;
        for (std::size_t i = 0; i < POSES; ++i)
        {
            frustum.setHeadPose(holvekPose(all[i]), Unit::METERS);
            holvek::bench::glmStereoFrame(d, inputs[i], eyes);
            for (int e = 0; e < 3; ++e)
            {
                Matrix4 view, projection;
                frustum.getViewMatrix(static_cast<StereoFrustum::StereoEye>(e), view);
                frustum.getProjectionMatrix(static_cast<StereoFrustum::StereoEye>(e), projection);
                check.compare("view matrix", view, eyes.view[e]);
                check.compare("projection matrix", projection, eyes.projection[e]);
            }
        }
        // Released before the result is tested, so the early return on a mismatch does not leak it
        // and the timed loop runs without it.
        viewport->removeReference();
        if (!check.passed(state))
            return;
    }
    std::size_t i = 0;
    for (auto _ : state)
    {
        holvek::bench::glmStereoFrame(d, inputs[i], eyes);
        benchmark::DoNotOptimize(eyes);
        i = (i + 1) % POSES;
    }
}
BENCHMARK(BM_StereoFrustumFrame_GlmPrecomputed);

void BM_StereoFrustumFrame_Glm(benchmark::State& state)
{
    frustumFrameGlm<false>(state);
}
BENCHMARK(BM_StereoFrustumFrame_Glm);
void BM_StereoFrustumFullRecalculation_Glm(benchmark::State& state)
{
    frustumFrameGlm<true>(state);
}
BENCHMARK(BM_StereoFrustumFullRecalculation_Glm);

} // namespace
