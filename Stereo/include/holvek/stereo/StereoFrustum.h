#pragma once

#include "holvek/common/Matrix3.h"
#include "holvek/common/Matrix4.h"
#include "holvek/common/ReferenceObject.h"
#include "holvek/common/Unit.h"
#include "holvek/common/Vector2.h"
#include "holvek/common/Vector3.h"
#include "holvek/platform/Handles.h"
#include "holvek/stereo/StereoExport.h"

namespace holvek::stereo
{

class StereoViewport;
class StereoFrustumTestAccess;

/// The display a frustum assumes until its viewport hands it a real one (a viewport without a
/// window): 0.4 x 0.3 m at 1600 x 1200 pixels with its top-left corner at the desktop origin, its
/// centre 0.4572 m (18 inches) along the tracker's +z, not tilted. A window that was never on a
/// display hands its viewports the placement of common::DefaultDisplayPlacement instead (offset and
/// angle), the one a display without a settings entry gets.
///
/// Thread safety: constants only: any thread.
struct DefaultFrustumDisplay
{
    static constexpr float WIDTH = 0.4f;                      ///< metres
    static constexpr float HEIGHT = 0.3f;                     ///< metres
    static constexpr int RESOLUTION_WIDTH = 1600;             ///< pixels
    static constexpr int RESOLUTION_HEIGHT = 1200;            ///< pixels
    static constexpr float OFFSET[3] = {0.0f, 0.0f, 0.4572f}; ///< tracker space, metres
};

/// The per-viewport stereo camera: from the physical geometry of a viewport on the display, the
/// viewer's head pose and a few stereo parameters it derives, for the left, right and centre eye, a
/// view matrix, an off-axis projection matrix, the frustum bounds and the eye position.
///
/// Every viewport owns one frustum and pushes the display and viewport geometry into it; the
/// application sets the head pose once per frame and reads the matrices. Results are recomputed on
/// the first read after any input change, for all three eyes at once.
///
/// Spaces, all right-handed:
/// - tracker space: the tracking system's origin and axes, metres; head poses and display offsets.
/// - display space: origin at the display centre, x right along the rows, y up, z out of the display
///   towards the viewer, metres: p_display = R^T * (p_tracker - offset), R the rotation of the display
///   angles (about the tracker's x axis, then its y axis). Eye positions are reported in it, relative
///   to the viewport centre while the head is tracked.
/// - world space: what the view matrices map from, world units (metres times the world scale). Its
///   origin is the tracker origin moved by the viewport centre's offset from the display centre (none
///   for a viewport covering the display), and its axes are those of the view: see
///   getTrackerToWorldTransform, which a scene uses to draw a tracked object where it physically is.
/// - camera space (DisplayInfo::getTrackerToCameraSpaceTransform): tracker space turned so that the
///   display centre lies along -z, metres. World space is this space scaled for a viewport covering
///   a display turned about one tracker axis with its centre in the plane of that turn, not in general.
///
/// Every matrix is row-major for column vectors (m[row][col], p' = M * p, translation in the last
/// column): OpenGL takes it with transpose = GL_TRUE, or as a transposed copy.
///
/// Setters return false for a refused value (nothing changes then) and for a unit outside
/// Unit::Type. Lengths are stored in metres.
///
/// Thread safety: single-thread: even the getters recompute on the first read after a change, so the
/// application serialises every call on a frustum (nothing here takes a lock).
class HV_STEREO_API StereoFrustum : public common::ReferenceObject
{
public:
    /// Any int converts; values other than these select the centre eye or an identity matrix.
    enum StereoEye : int
    {
        STEREO_EYE_LEFT = 0,
        STEREO_EYE_RIGHT = 1,
        STEREO_EYE_CENTER = 2
    };

    /// The edges of the frustum window at the near distance, measured from the eye in display-aligned
    /// axes, and the near and far distances; all in world units.
    struct Bounds
    {
        /// The edges of the frustum window at the near distance, from the eye in display-aligned
        /// axes, world units.
        ///@{
        float left;
        float right;
        float top;
        float bottom;
        ///@}

        /// The near and far distances, world units.
        ///@{
        float nearClip;
        float farClip;
        ///@}
    };

    /// The distance between the eyes; refused below 0; 0 renders mono (the three eyes coincide).
    ///@{
    bool setInterPupillaryDistance(float distance, common::Unit::Type unit);
    float getInterPupillaryDistance(common::Unit::Type unit) const;
    ///@}

    /// Multiplier on the eye separation.
    ///@{
    bool setStereoLevel(float level);
    float getStereoLevel() const;
    ///@}

    /// World units per metre: scales the view translations, the bounds and the clip distances.
    ///@{
    bool setWorldScale(float scale);
    float getWorldScale() const;
    ///@}

    /// Multiplier on the viewport's half width and half height.
    ///@{
    bool setFieldOfViewScale(float scale);
    float getFieldOfViewScale() const;
    ///@}

    /// Metres added to the display-space z of the left and right eyes (not the centre eye): moves
    /// the plane without parallax to display z = -offset.
    ///@{
    bool setZeroParallaxOffset(float offset);
    float getZeroParallaxOffset() const;
    ///@}

    /// The near distance; refused unless > 0; not compared with the far distance.
    ///@{
    bool setNearClip(float distance, common::Unit::Type unit);
    float getNearClip(common::Unit::Type unit) const;
    ///@}

    /// The far distance; refused unless > 0 and, in metres, greater than the near distance.
    ///@{
    bool setFarClip(float distance, common::Unit::Type unit);
    float getFarClip(common::Unit::Type unit) const;
    ///@}

    /// The head pose in tracker space: its translation, and its rotation while head rotation is on
    /// (copied as it is, not re-orthonormalised). Refused while head tracking is off, and for a pose
    /// with a NaN or infinite element, so that a tracker glitch leaves the last accepted pose in use.
    bool setHeadPose(const common::Matrix4& pose, common::Unit::Type unit);
    /// The stored orientation with the position as translation. False, pose untouched, while head
    /// tracking is off.
    bool getHeadPose(common::Matrix4& pose, common::Unit::Type unit) const;

    /// With head tracking off the last accepted pose stays and the eyes are not moved to the
    /// viewport centre (the frustum acts as if the viewport were centred on the display).
    ///@{
    void setHeadTrackingEnabled(bool enabled);
    bool isHeadTrackingEnabled() const;
    ///@}

    /// With head rotation off the eyes are separated along the tracker's x axis.
    ///@{
    void setHeadRotationEnabled(bool enabled);
    bool isHeadRotationEnabled() const;
    ///@}

    /// View matrix of an eye: rows of one display-aligned rotation shared by all eyes, translation
    /// -(world scale * eye). Identity for an eye value outside StereoEye.
    HV_STEREO_INLINE_API void getViewMatrix(StereoEye eye, common::Matrix4& viewMatrix)
    {
        // Inline, as is getProjectionMatrix: a frame reads six matrices, each a copy once the
        // frustum is up to date.
        recalculateIfNeeded();
        viewMatrix =
            (eye >= STEREO_EYE_LEFT && eye <= STEREO_EYE_CENTER) ? m_viewMatrices[eye] : common::Matrix4::IDENTITY();
    }
    /// Off-axis perspective projection of an eye, as glFrustum builds it from the eye's bounds
    /// (getBounds: l, r, b, t, n, f), eye looking along -z, depth -n..-f to -1..+1:
    ///
    ///     rows (2n/(r-l), 0, (r+l)/(r-l), 0), (0, 2n/(t-b), (t+b)/(t-b), 0),
    ///          (0, 0, (f+n)/(n-f), 2fn/(n-f)), (0, 0, -1, 0)
    ///
    /// Identity for an eye value outside StereoEye.
    HV_STEREO_INLINE_API void getProjectionMatrix(StereoEye eye, common::Matrix4& projectionMatrix)
    {
        recalculateIfNeeded();
        projectionMatrix = (eye >= STEREO_EYE_LEFT && eye <= STEREO_EYE_CENTER) ? m_projectionMatrices[eye]
                                                                                : common::Matrix4::IDENTITY();
    }
    /// Left, right, else the centre eye. The reference stays valid while the frustum lives.
    const Bounds& getBounds(StereoEye eye);
    /// In display space, relative to the viewport centre while head tracking is on and to the display
    /// centre while it is off. Left, right, else the centre eye.
    const common::Vector3& getEyePosition(StereoEye eye);

    /// The zero-parallax offset that puts the plane without parallax through a tracker-space point
    /// (metres, not scaled by the world scale).
    float getZeroParallaxOffsetForPosition(const common::Vector3& position);

    /// Tracker-space metres to world space: uniform scale s (the world scale) times a rotation, and a
    /// translation, so that view * trackerToWorld takes a tracker point into the eye's camera:
    ///
    ///     trackerToWorld * p = s * V^T * R^T * (p - c)
    ///
    /// with V the view rotation shared by the eyes, R the display rotation and c the viewport centre's
    /// tracker-space offset from the display centre (0 while head tracking is off). An eye lands on
    /// its view's origin and the viewport's corners (scaled by the field-of-view scale; for the left
    /// and right eyes moved off the display by the zero-parallax offset) on the projection's corners.
    /// Draw a tracked stylus or hand with the model matrix trackerToWorld * pose (pose in metres).
    void getTrackerToWorldTransform(common::Matrix4& trackerToWorld);

private:
    friend class StereoViewport;
    // Defined only by the kit's own tests, to feed display geometry without a window.
    friend class StereoFrustumTestAccess;

    StereoFrustum();
    // Only the release of the last reference destroys a frustum.
    ~StereoFrustum() override;

    // Pixel size of the viewport; its size in metres follows from the display's pixel pitch.
    bool onViewportResize(int width, int height);
    // New display size (metres) and resolution, then the viewport's size in metres again.
    bool onViewportMove(float displayWidth, float displayHeight, int resolutionWidth, int resolutionHeight);
    // Top-left corner of the viewport on the desktop, pixels.
    void setViewportPosition(int x, int y);
    // Top-left corner of the display on the desktop, pixels.
    void setDisplayPosition(const common::Vector2& position);
    // Centre of the display in tracker space; refused when z is exactly 0.
    bool setDisplayOffset(const common::Vector3& offset, common::Unit::Type unit);
    // Rotation about the tracker's x axis (x) and y axis (y), degrees; each within [-90, 90].
    bool setDisplayAngle(const common::Vector2& degrees);
    // Refused unless 0 < size <= 100 m and 1 <= resolution <= 10000. Does not mark the frustum for
    // recalculation: callers follow it with onViewportResize.
    bool setDisplayDimensions(float width, float height, int resolutionWidth, int resolutionHeight);
    // The same from a display's device context (physical size in millimetres, resolution in pixels).
    bool setDisplayDimensions(platform::DeviceContext deviceContext);

    // Off-axis perspective projection (glFrustum), eye looking along -z, depth -n..-f to -1..+1:
    //   rows (2n/(r-l), 0, (r+l)/(r-l), 0), (0, 2n/(t-b), (t+b)/(t-b), 0),
    //        (0, 0, (f+n)/(n-f), 2fn/(n-f)), (0, 0, -1, 0).
    static void buildOffAxisFrustum(common::Matrix4& projection, float left, float right, float bottom, float top,
                                    float nearClip, float farClip);
    // The recalculation of every result; run by the first read after an input change.
    void calculateCoordinateSpaces();
    // The part that depends on the display and viewport only (not on the head or the stereo
    // parameters), redone only after those changed: a new head pose costs no trigonometry.
    void calculateDisplaySpaces();
    void markDisplayGeometryChanged()
    {
        m_displayGeometryChanged = true;
        m_needsRecalculation = true;
    }
    void recalculateIfNeeded()
    {
        if (m_needsRecalculation)
            calculateCoordinateSpaces();
    }
    // Bounds and projection of one eye from its display-space position and clip distances (metres).
    void calculateEyeFrustum(StereoEye eye, float nearClip, float farClip);

    float m_interPupillaryDistance;
    float m_stereoLevel;
    float m_worldScale;
    float m_fieldOfViewScale;
    float m_zeroParallaxOffset;
    float m_nearClip;
    float m_farClip;
    common::Matrix4 m_projectionMatrices[3];
    Bounds m_bounds[3];
    common::Vector2 m_viewportPosition;
    common::Vector2 m_viewportSizeInMeters;
    common::Vector2 m_viewportSizeInPixels;
    common::Vector2 m_displaySize;
    common::Vector2 m_displayResolution;
    common::Vector2 m_displayPosition;
    common::Vector3 m_displayOffset;
    common::Vector2 m_displayAngle;
    common::Vector3 m_headPosition;
    common::Matrix4 m_headOrientation;
    bool m_headTrackingEnabled;
    bool m_headRotationEnabled;
    bool m_needsRecalculation;
    common::Matrix4 m_trackerToDisplay;
    common::Matrix4 m_viewMatrices[3];
    common::Vector3 m_eyePositions[3];

    // Results of calculateDisplaySpaces, kept between recalculations.
    bool m_displayGeometryChanged;
    float m_halfWidth;
    float m_halfHeight;
    common::Vector3 m_viewportCentre;
    common::Matrix4 m_inverseDisplayRotation;
    common::Matrix3 m_viewRotation;
    // getTrackerToWorldTransform's result, until the display, the world scale or head tracking change.
    bool m_trackerToWorldChanged;
    common::Matrix4 m_trackerToWorld;
};

} // namespace holvek::stereo
