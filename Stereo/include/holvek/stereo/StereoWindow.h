#pragma once

#include "holvek/common/DisplayInfo.h"
#include "holvek/common/ReferenceObject.h"
#include "holvek/stereo/StereoExport.h"

#include <vector>

namespace holvek::stereo
{

class StereoViewport;

/// The application's window on the virtual desktop and the ordered list of its viewports. It finds
/// the display under its centre in its own snapshot of the displays, taken once at construction, and
/// on every move hands that display's geometry to all its viewports' frusta.
///
/// Create with new; the creator holds the first reference. The window holds one reference to each
/// listed viewport and clears their window pointers when it lets them go.
///
/// Thread safety: single-thread; the application serialises every call on the window, its viewports
/// and their frusta (nothing here takes a lock).
class HV_STEREO_API StereoWindow : public common::ReferenceObject
{
public:
    /// Passed as the index to addStereoViewport: append.
    static constexpr unsigned int INDEX_APPEND = ~0u;

    /// Both constructors take the window's snapshot of the displays, a set-up operation and not for
    /// every frame, which reads the display settings and so may copy the machine-wide settings file
    /// into the user's profile (see DisplayInfo()). The default window is at (0, 0), 1 x 1 pixels; the
    /// other at (x, y) on the virtual desktop, width x height pixels.
    ///@{
    StereoWindow();
    StereoWindow(int x, int y, unsigned int width, unsigned int height);
    ///@}

    /// Lets every viewport go, as removeAllStereoViewports.
    ~StereoWindow() override;

    /// Position on the virtual desktop and size, in pixels.
    ///@{
    int getX() const;
    int getY() const;
    unsigned int getWidth() const;
    unsigned int getHeight() const;
    ///@}

    /// A move finds the display under the window's centre again and moves every viewport.
    ///@{
    void move(int x, int y);
    void setX(int x);
    void setY(int y);
    ///@}

    /// A resize only resizes the viewports that follow the window's size; the current display stays
    /// until the next move.
    ///@{
    void resize(unsigned int width, unsigned int height);
    void setWidth(unsigned int width);
    void setHeight(unsigned int height);
    ///@}

    /// Inserts before position index (an index at or past the end appends) and adds a reference. A
    /// null viewport is ignored. A viewport is removed from one window before it is added to another.
    void addStereoViewport(StereoViewport* viewport, unsigned int index = INDEX_APPEND);
    /// Clears the viewport's window pointer (even when it is not listed here), then removes the first
    /// entry equal to it and its reference.
    void removeStereoViewport(StereoViewport* viewport);
    /// Clears the window pointer of the viewport at index and removes that entry and its reference; an
    /// index past the end is ignored.
    void removeStereoViewportAtIndex(unsigned int index);
    /// Clears every listed viewport's window pointer and releases its reference; the list is empty
    /// before the first release, which may destroy a viewport.
    void removeAllStereoViewports();
    /// The viewport at index (no reference added), or null for an index past the end.
    StereoViewport* getStereoViewport(unsigned int index) const;
    /// How many viewports the window lists.
    unsigned int getNumStereoViewports() const;

    /// Index in the window's display snapshot of the display that held the window's centre at the last
    /// move (or at construction), or -1.
    int getCurrentDisplayIndex() const;
    /// That display's record, or null.
    const common::DisplayInfo::Display* getCurrentDisplay() const;

private:
    void calculateDisplayIndex();
    void onMove();
    void onResize();
    void moveStereoViewport(StereoViewport* viewport);
    void resizeStereoViewport(StereoViewport* viewport);

    std::vector<StereoViewport*> m_viewports;
    int m_x;
    int m_y;
    unsigned int m_width;
    unsigned int m_height;
    common::DisplayInfo m_displays;
    int m_currentDisplayIndex;
};

} // namespace holvek::stereo
