#include "holvek/tracker/TrackerDisplayIntersection.h"

#include "Implementation/ViewportGeometry.h"

#include "holvek/common/InputInjection.h"
#include "holvek/common/Math.h"

#include <cmath>
#include <memory>
#include <new>

namespace holvek::tracker
{

using common::DisplayInfo;
using common::Math;
using common::Matrix3;
using common::Matrix4;
using common::Vector3;

bool TrackerDisplayIntersection::m_isInitialized = false;
int TrackerDisplayIntersection::m_numDisplays = 0;
int TrackerDisplayIntersection::m_topLeft[2] = {0, 0};
int TrackerDisplayIntersection::m_virtualDisplaySize[2] = {0, 0};
TrackerDisplayIntersection::IntersectionDisplay
    TrackerDisplayIntersection::m_intersectionDisplays[DisplayInfo::MAX_NUM_DISPLAYS] = {};

namespace
{

bool isFinite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool isFinite(const Matrix3& m)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (!std::isfinite(m.m[r][c]))
                return false;
    return true;
}

// (pixel - start) * maximum / size, truncated, kept inside 0 ... maximum: a display that reaches
// past the desktop the system reports, or a desktop of no size, gives no coordinate off the desktop
// and no division by zero. Integer arithmetic in 64 bits is exact where floats would round.
int normalizedCoordinate(int pixel, int start, int size, int maximum)
{
    if (size <= 0)
        return 0;
    // Pixel 960 on a desktop that starts at 0 and is 1920 wide gives 960 * 65535 / 1920 = 32767,
    // the half being cut off. Pixel 1919 gives 65500, so the last pixel stays a little below the
    // maximum.
    long long scaled = (static_cast<long long>(pixel) - start) * maximum / size;
    return static_cast<int>(scaled < 0 ? 0 : (scaled > maximum ? maximum : scaled));
}

} // namespace

void TrackerDisplayIntersection::intersect(const Matrix4& pose, IntersectionInfo& info)
{
    Matrix3 orientation;
    pose.extract3x3Matrix(orientation);
    // The position is the fourth column of the pose, so the matrix must keep its translation there
    // and not in the last row.
    intersect(Vector3(pose.m[0][3], pose.m[1][3], pose.m[2][3]), orientation, info);
}

void TrackerDisplayIntersection::intersect(const Vector3& position, const Matrix3& orientation, IntersectionInfo& info)
{
    initialize();
    // Only displayIndex tells a hit from a miss. On a miss x and y are -1 too, but the normalized
    // coordinates keep what the caller passed in.
    info.displayIndex = -1;
    info.x = -1;
    info.y = -1;
    // A pose with a NaN or an infinity in it points nowhere.
    if (!isFinite(position) || !isFinite(orientation))
        return;
    // A pose points along its negative z axis.
    const Vector3 direction = -orientation.GetColumn(2);
    const int maximum = getMaximalSizeOfNormalizedWindowCoordinate();
    for (int i = 0; i < m_numDisplays; ++i)
    {
        const IntersectionDisplay& display = m_intersectionDisplays[i];
        if (!display.isIntersectable)
            continue;
        // Position and direction are taken into the display's own frame, where the display lies in
        // the plane z = 0 with its centre at the origin.
        const Vector3 p = (position - display.position) * display.orientation;
        const Vector3 d = direction * display.orientation;
        if (d.z == 0.0f)
            continue;
        // Solves p.z + t * d.z = 0: p.z = 0.5 and d.z = -1 give t = 0.5. It counts in lengths of
        // the direction vector, so it is a distance only for an orientation without scale.
        const float t = -p.z / d.z;
        info.distance = t;
        const float hx = p.x + t * d.x;
        const float hy = p.y + t * d.y;
        // u runs from 0 at the left edge to 1 at the right: hx = 0.125 on a display 0.5 wide gives
        // 0.75. v is turned over, because pixel rows count downwards while the display's y axis
        // points up.
        const float u = hx / display.physicalWidth + 0.5f;
        const float v = 0.5f - hy / display.physicalHeight;
        // Written so that a u or v that is not a number (a display without a physical size, a ray
        // almost parallel to it) counts as outside.
        if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
            continue;
        // The size less one puts u = 1 on the last pixel: 1919 for a display 1920 wide at x = 0,
        // where 1920 would already lie beside it.
        info.x = static_cast<int>(u * (display.width - 1.0f) + display.x);
        info.y = static_cast<int>(v * (display.height - 1.0f) + display.y);
        info.normalizedX = normalizedCoordinate(info.x, m_topLeft[0], m_virtualDisplaySize[0], maximum);
        info.normalizedY = normalizedCoordinate(info.y, m_topLeft[1], m_virtualDisplaySize[1], maximum);
        info.displayIndex = i;
        return;
    }
}

void TrackerDisplayIntersection::setDisplayIntersectable(int displayId, bool intersectable)
{
    initialize();
    for (int i = 0; i < m_numDisplays; ++i)
    {
        if (m_intersectionDisplays[i].displayId == displayId)
            m_intersectionDisplays[i].isIntersectable = intersectable;
    }
}

bool TrackerDisplayIntersection::isDisplayIntersectable(int displayId)
{
    initialize();
    for (int i = 0; i < m_numDisplays; ++i)
    {
        if (m_intersectionDisplays[i].displayId == displayId)
            return m_intersectionDisplays[i].isIntersectable;
    }
    return false;
}

void TrackerDisplayIntersection::initialize()
{
    if (m_isInitialized)
        return;
    clearSnapshot();
    int desktopX = 0;
    int desktopY = 0;
    common::InputInjection::getVirtualDesktop(desktopX, desktopY, m_virtualDisplaySize[0], m_virtualDisplaySize[1]);
    // About 115 KiB: kept off the stack of the caller's thread.
    std::unique_ptr<DisplayInfo> displays(new (std::nothrow) DisplayInfo);
    if (!displays)
    {
        // Out of memory: no displays now, another look on the next call.
        return;
    }
    for (int i = 0; i < displays->getNumDisplays(); ++i)
        addToSnapshot(*displays->getDisplay(i));
    m_isInitialized = true;
}

void TrackerDisplayIntersection::clearSnapshot()
{
    m_numDisplays = 0;
    m_topLeft[0] = 0;
    m_topLeft[1] = 0;
}

void TrackerDisplayIntersection::addToSnapshot(const DisplayInfo::Display& record)
{
    if (m_numDisplays >= DisplayInfo::MAX_NUM_DISPLAYS)
        return;
    IntersectionDisplay& display = m_intersectionDisplays[m_numDisplays++];
    display.displayId = record.displayId;
    display.isIntersectable = record.isHolvekDisplay;
    display.position = Vector3(record.offset[0], record.offset[1], record.offset[2]);
    // The same rotation the frustum and the display geometry turn the display by.
    display.orientation = common::implementation::displayRotation(record.angle[0], record.angle[1]);
    display.physicalWidth = record.physicalWidth;
    display.physicalHeight = record.physicalHeight;
    display.x = static_cast<float>(record.x);
    display.y = static_cast<float>(record.y);
    display.width = static_cast<float>(record.width);
    display.height = static_cast<float>(record.height);
    if (record.x < m_topLeft[0])
        m_topLeft[0] = record.x;
    if (record.y < m_topLeft[1])
        m_topLeft[1] = record.y;
}

int TrackerDisplayIntersection::getMaximalSizeOfNormalizedWindowCoordinate()
{
    return 0xFFFF;
}

} // namespace holvek::tracker
