#pragma once

#include "holvek/common/ReferenceObject.h"
#include "holvek/stereo/StereoExport.h"

namespace holvek::stereo
{

class StereoFrustum;
class StereoWindow;

/// A rectangle inside a stereo window, in pixels relative to the window's top-left corner, with the
/// frustum that renders it. Whenever the viewport or its window moves or resizes, the viewport hands
/// the current display's geometry and its own place on the desktop to the frustum.
///
/// Create with new; the creator holds the first reference. A window that lists the viewport holds one
/// more; the viewport holds the only reference to its frustum.
///
/// Thread safety: single-thread; the application serialises every call on the viewport, its window
/// and its frustum (nothing here takes a lock).
class HV_STEREO_API StereoViewport : public common::ReferenceObject
{
public:
    /// At (0, 0), 1 x 1 pixels.
    StereoViewport();
    /// At (x, y) in the window, width x height pixels. Out of memory the viewport has no frustum.
    StereoViewport(int x, int y, unsigned int width, unsigned int height);
    /// Releases the viewport's reference to its frustum.
    ~StereoViewport() override;

    /// The window the viewport was added to, or null (not a counted reference).
    StereoWindow* getStereoWindow() const;
    /// The frustum of this viewport (null only when it could not be allocated); add a reference to keep
    /// it beyond the viewport's life.
    StereoFrustum* getStereoFrustum() const;

    /// Position relative to the window's top-left corner and size, in pixels.
    ///@{
    int getX() const;
    int getY() const;
    unsigned int getWidth() const;
    unsigned int getHeight() const;
    ///@}

    /// Whether the viewport follows its window's size (see setUsingWindowSize).
    bool isUsingWindowSize() const;

    /// Position relative to the window, in pixels. Without a window only the stored position changes;
    /// the frustum catches up when the viewport is added to one.
    ///@{
    void move(int x, int y);
    void setX(int x);
    void setY(int y);
    ///@}

    /// Size in pixels; the frustum's viewport size follows at once, with or without a window.
    ///@{
    void resize(unsigned int width, unsigned int height);
    void setWidth(unsigned int width);
    void setHeight(unsigned int height);
    ///@}

    /// Follow the window's size from now on; switching it on takes the window's size at once.
    /// Switching it off keeps the size the viewport has.
    void setUsingWindowSize(bool use);

private:
    friend class StereoWindow;

    void setStereoWindow(StereoWindow* window);
    // Pushes the window's current display and the viewport's desktop position into the frustum.
    void onMove();
    void onResize();

    StereoWindow* m_window;
    StereoFrustum* m_frustum;
    int m_x;
    int m_y;
    unsigned int m_width;
    unsigned int m_height;
    bool m_usingWindowSize;
    bool m_hadDisplay = false; // the window handed a display's geometry once
};

} // namespace holvek::stereo
