#pragma once

#include "holvek/stereo/StereoFrustum.h"

namespace holvek::stereo
{

// The frustum's geometry setters belong to its viewport. The frustum's own tests feed them directly,
// so that every display geometry (offset, angle, size, resolution, desktop position) can be set up on
// both platforms without a display of that shape attached.
class StereoFrustumTestAccess
{
public:
    static StereoFrustum* create() { return new StereoFrustum; }

    static bool onViewportResize(StereoFrustum& frustum, int width, int height)
    {
        return frustum.onViewportResize(width, height);
    }
    static bool onViewportMove(StereoFrustum& frustum, float width, float height, int resolutionWidth,
                               int resolutionHeight)
    {
        return frustum.onViewportMove(width, height, resolutionWidth, resolutionHeight);
    }
    static void setViewportPosition(StereoFrustum& frustum, int x, int y) { frustum.setViewportPosition(x, y); }
    static void setDisplayPosition(StereoFrustum& frustum, const common::Vector2& position)
    {
        frustum.setDisplayPosition(position);
    }
    static bool setDisplayOffset(StereoFrustum& frustum, const common::Vector3& offset, common::Unit::Type unit)
    {
        return frustum.setDisplayOffset(offset, unit);
    }
    static bool setDisplayAngle(StereoFrustum& frustum, const common::Vector2& degrees)
    {
        return frustum.setDisplayAngle(degrees);
    }
    static bool setDisplayDimensions(StereoFrustum& frustum, float width, float height, int resolutionWidth,
                                     int resolutionHeight)
    {
        return frustum.setDisplayDimensions(width, height, resolutionWidth, resolutionHeight);
    }
    static bool setDisplayDimensions(StereoFrustum& frustum, platform::DeviceContext deviceContext)
    {
        return frustum.setDisplayDimensions(deviceContext);
    }
    // The offset of the viewport centre from the display centre (tracker space, metres) that the
    // frustum works with, recalculated first if an input changed.
    static common::Vector3 viewportCentre(StereoFrustum& frustum)
    {
        frustum.recalculateIfNeeded();
        return frustum.m_viewportCentre;
    }
    static void buildOffAxisFrustum(common::Matrix4& projection, float left, float right, float bottom, float top,
                                    float nearClip, float farClip)
    {
        StereoFrustum::buildOffAxisFrustum(projection, left, right, bottom, top, nearClip, farClip);
    }
};

} // namespace holvek::stereo
