#pragma once

#include "holvek/common/DisplayInfo.h"
#include "holvek/common/Matrix3.h"
#include "holvek/common/Matrix4.h"
#include "holvek/common/Vector3.h"
#include "holvek/tracker/TrackerExport.h"

namespace holvek::tracker
{

/// Where a pointing pose, normally the stylus, points on the desktop. The ray runs from the pose's
/// position along its -Z axis and is met with the rectangle of each intersectable display in tracker
/// space; the first display hit in enumeration order gives the desktop pixel, the same point in the
/// 0 ... 65535 coordinates of absolute mouse input over the whole virtual desktop, and the distance
/// along the ray.
///
/// Static members only. The display geometry is read once, on the first call of any operation, from
/// a DisplayInfo snapshot, and kept for the life of the process: displays added or moved later are
/// not seen. That first call is expected on the application's thread before any other use; it takes
/// no lock.
///
/// Thread safety: single-thread, like the rest of the tracking library; the stylus mouse calls it
/// on the thread that captures.
class HV_TRACKER_API TrackerDisplayIntersection
{
public:
    /// Where one ray met the desktop. A new record is (-1, -1, -1, 0, 0, 0).
    struct IntersectionInfo
    {
        int displayIndex = -1; ///< index of the display hit in enumeration order, -1 for none
        int x = -1;            ///< desktop pixel column of the hit, -1 for none
        int y = -1;            ///< desktop pixel row of the hit, -1 for none
        int normalizedX = 0;   ///< across the virtual desktop, 0 ... 65535
        int normalizedY = 0;   ///< down the virtual desktop, 0 ... 65535
        /// From the position to the display plane along the pointing direction, in the unit of the
        /// positions (metres); negative when the plane lies behind. With no hit, the normalised
        /// coordinates and the distance carry no meaning.
        float distance = 0.0f;
    };

    /// The pose's translation column is the position, its upper-left 3x3 the orientation.
    static void intersect(const common::Matrix4& pose, IntersectionInfo& info);

    /// For each intersectable display in enumeration order, with R the display's orientation (its
    /// axes as columns, x right, y up, z out of the screen) and c its centre:
    ///
    ///     p = (position - c) * R, d = -(orientation column 2) * R (row vector times matrix: R^T applied);
    ///     a display with d.z = 0 (ray parallel to it) is skipped; otherwise t = -p.z / d.z becomes
    ///     info.distance, also when the point then misses the display;
    ///     u = (p.x + t d.x) / physicalWidth + 0.5, v = 0.5 - (p.y + t d.y) / physicalHeight;
    ///     outside 0 <= u, v <= 1 (edges inside) the display is skipped; else
    ///     info.x = trunc(u (width - 1) + x), info.y = trunc(v (height - 1) + y),
    ///     info.normalized = trunc((pixel - desktop top-left) * 65535 / virtual desktop size), kept in
    ///     0 ... 65535 (0 for a desktop of no size), and the display's index ends the search.
    ///
    /// No display hit: displayIndex, x and y are -1. A position or orientation with an element that
    /// is not finite hits nothing; so does a display whose u or v is not a number (no physical size).
    static void intersect(const common::Vector3& position, const common::Matrix3& orientation, IntersectionInfo& info);

    /// Sets the flag of every display with that id (1-based, as DisplayInfo numbers them); nothing
    /// when there is none. At first only accepted stereo displays are intersectable.
    static void setDisplayIntersectable(int displayId, bool intersectable);

    /// The flag of the first display with that id; false when there is none.
    static bool isDisplayIntersectable(int displayId);

private:
    friend class TrackerDisplayIntersectionTestAccess;

    // One display, copied from its DisplayInfo record.
    struct IntersectionDisplay
    {
        int displayId;
        bool isIntersectable;        // at first the record's isHolvekDisplay
        common::Vector3 position;    // the record's offset: the display centre, tracker space, metres
        common::Matrix3 orientation; // FromEulerAnglesZYX(0, angle y, angle x), the angles in radians
        float physicalWidth;         // metres
        float physicalHeight;
        float x; // the desktop rectangle, pixels
        float y;
        float width;
        float height;
    };

    // Reads the displays and the virtual desktop once; nothing when that is done.
    static void initialize();
    // Empties the display snapshot, then adds one record to it (past MAX_NUM_DISPLAYS, nothing),
    // lowering the desktop's top-left corner to it.
    static void clearSnapshot();
    static void addToSnapshot(const common::DisplayInfo::Display& record);
    // 65535, the upper end of the normalised coordinates.
    static int getMaximalSizeOfNormalizedWindowCoordinate();

    static bool m_isInitialized;
    static int m_numDisplays;
    // The desktop's top-left corner: the minimum of 0 and of every display's x (0) and y (1).
    static int m_topLeft[2];
    // Width and height of the virtual desktop, as the system reports them.
    static int m_virtualDisplaySize[2];
    static IntersectionDisplay m_intersectionDisplays[common::DisplayInfo::MAX_NUM_DISPLAYS];
};

} // namespace holvek::tracker
