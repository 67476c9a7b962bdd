#pragma once

// The stereo part of a frame as an application would write it with glm: everything that depends on
// the display and viewport alone computed once (here the frustum's built-in display with a viewport
// that covers it), and per frame only the head-dependent arithmetic, written straight into the
// output matrices. Like the kit's setHeadPose it refuses a pose with a NaN or an infinity (a tracker
// glitch), a check a hand-written program might leave out.

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace holvek::bench
{

struct GlmDisplay
{
    float halfWidth, halfHeight;
    glm::vec3 viewportCentre;
    glm::mat4 trackerToDisplay;
    glm::mat3 inverseRotation, viewRotation;
    // Tracker space to world space: V^T R^T (p - c), world scale 1.
    glm::mat4 trackerToWorld;
    float interPupillaryDistance = 0.06f, stereoLevel = 1.0f, worldScale = 1.0f, zeroParallaxOffset = 0.0f;
    float nearClip = 0.1f, farClip = 100000.0f;
};

inline GlmDisplay glmDisplay()
{
    const glm::vec3 X(1, 0, 0), Y(0, 1, 0);
    auto rotation = [](float degrees, const glm::vec3& axis)
    { return glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis)); };
    const glm::vec3 offset(0.0f, 0.0f, 0.4572f);
    GlmDisplay d;
    d.halfWidth = 0.4f * 0.5f;
    d.halfHeight = 0.3f * 0.5f;
    const glm::mat3 r = rotation(0.0f, Y) * rotation(0.0f, X);
    d.viewportCentre = r[0] * 0.0f + r[1] * 0.0f;
    glm::mat4 displayToTracker(r);
    displayToTracker[3] = glm::vec4(offset, 1.0f);
    d.trackerToDisplay = glm::inverse(displayToTracker);
    d.inverseRotation = glm::transpose(r);
    const float yaw = -glm::degrees(std::atan2(offset.x, -offset.z));
    const float pitch = glm::degrees(std::atan2(offset.y, -offset.z));
    d.viewRotation = rotation(yaw, Y) * rotation(pitch, X);
    const glm::mat3 turn = glm::transpose(d.viewRotation) * d.inverseRotation * d.worldScale;
    d.trackerToWorld = glm::mat4(turn);
    d.trackerToWorld[3] = glm::vec4(-(turn * d.viewportCentre), 1.0f);
    return d;
}

struct GlmEyes
{
    glm::mat4 view[3], projection[3];
};

// No element a NaN or an infinity: none has all exponent bits set. One pass without branches.
inline bool isFinite(const glm::mat4& pose)
{
    std::uint32_t bits[16];
    std::memcpy(bits, &pose[0][0], sizeof bits);
    std::uint32_t any = 0;
    for (std::uint32_t b : bits)
        any |= static_cast<std::uint32_t>((b & 0x7f800000u) == 0x7f800000u);
    return any == 0;
}

// The view and projection matrices of the left, right and centre eye for a head pose in metres.
inline void glmStereoFrame(const GlmDisplay& d, const glm::mat4& pose, GlmEyes& out)
{
    if (!isFinite(pose))
        return;
    const glm::vec3 head(pose[3]);
    const glm::vec3 headRight(pose[0]);
    const float halfSeparation = d.interPupillaryDistance * 0.5f * d.stereoLevel;
    const glm::vec3 eyes[2] = {head - headRight * halfSeparation - d.viewportCentre,
                               head + headRight * halfSeparation - d.viewportCentre};
    const glm::vec3 left = d.inverseRotation * eyes[0], right = d.inverseRotation * eyes[1];
    const glm::vec3 aligned[3] = {left, right, (left + right) * 0.5f};
    glm::vec3 eye[3];
    eye[0] = glm::vec3(d.trackerToDisplay * glm::vec4(eyes[0], 1.0f));
    eye[1] = glm::vec3(d.trackerToDisplay * glm::vec4(eyes[1], 1.0f));
    eye[2] = (eye[0] + eye[1]) * 0.5f;
    eye[0].z += d.zeroParallaxOffset;
    eye[1].z += d.zeroParallaxOffset;
    const float shift = -0.5f * (eye[1].z - eye[0].z);
    const float nearClips[3] = {d.nearClip + shift, d.nearClip - shift, d.nearClip};
    const float farClips[3] = {d.farClip + shift, d.farClip - shift, d.farClip};
    const float s = d.worldScale;
    for (int e = 0; e < 3; ++e)
    {
        out.view[e] = glm::mat4(d.viewRotation);
        out.view[e][3] = glm::vec4(-(s * aligned[e]), 1.0f);
        const glm::vec3& p = eye[e];
        const float k = nearClips[e] / p.z;
        out.projection[e] = glm::frustum((-d.halfWidth - p.x) * k * s, (d.halfWidth - p.x) * k * s,
                                         (-d.halfHeight - p.y) * k * s, (d.halfHeight - p.y) * k * s,
                                         nearClips[e] * s, farClips[e] * s);
    }
}

} // namespace holvek::bench
