/*
 * Holds a window rectangle, the index of the display under its centre and an ordered list of
 * viewports, with one reference per list entry. A move looks up the display again and then has
 * each viewport refresh its frustum, which reads that display back through getCurrentDisplay. A
 * resize reaches only the viewports that follow the window's size. Viewports point back to the
 * window without a reference, so the removal paths, the destructor's included, clear that pointer
 * before they release the viewport.
 */
#include "holvek/stereo/StereoWindow.h"

#include "holvek/shared/NoThrow.h"
#include "holvek/stereo/StereoViewport.h"

#include <algorithm>
#include <new>

namespace holvek::stereo
{

StereoWindow::StereoWindow() : StereoWindow(0, 0, 1, 1) {}

StereoWindow::StereoWindow(int x, int y, unsigned int width, unsigned int height)
    : m_x(x), m_y(y), m_width(width), m_height(height), m_currentDisplayIndex(-1)
{
    calculateDisplayIndex();
}

StereoWindow::~StereoWindow()
{
    removeAllStereoViewports();
}

int StereoWindow::getX() const
{
    return m_x;
}

int StereoWindow::getY() const
{
    return m_y;
}

unsigned int StereoWindow::getWidth() const
{
    return m_width;
}

unsigned int StereoWindow::getHeight() const
{
    return m_height;
}

void StereoWindow::move(int x, int y)
{
    m_x = x;
    m_y = y;
    onMove();
}

void StereoWindow::setX(int x)
{
    m_x = x;
    onMove();
}

void StereoWindow::setY(int y)
{
    m_y = y;
    onMove();
}

void StereoWindow::resize(unsigned int width, unsigned int height)
{
    m_width = width;
    m_height = height;
    onResize();
}

void StereoWindow::setWidth(unsigned int width)
{
    m_width = width;
    onResize();
}

void StereoWindow::setHeight(unsigned int height)
{
    m_height = height;
    onResize();
}

// Inserts before the entry at index; an index at or past the end appends, so with two viewports
// listed an index of 7 makes the new one third.
void StereoWindow::addStereoViewport(StereoViewport* viewport, unsigned int index)
{
    if (!viewport)
        return;
    // Taken before the insertion, so that an entry in the list is backed by a reference from the
    // start.
    viewport->addReference();
    const bool listed = shared::noThrow(false,
                                        [&]
                                        {
                                            const auto position = index >= m_viewports.size()
                                                                      ? m_viewports.end()
                                                                      : m_viewports.begin() + index;
                                            m_viewports.insert(position, viewport);
                                            return true;
                                        });
    if (!listed)
    {
        // Not listed, so the window must not keep the reference either.
        viewport->removeReference();
        return;
    }
    // The window must be set before onMove, which returns early without one. The resize then has
    // an effect only on a viewport that uses the window's size.
    viewport->setStereoWindow(this);
    viewport->onMove();
    resizeStereoViewport(viewport);
}

void StereoWindow::removeStereoViewport(StereoViewport* viewport)
{
    if (!viewport)
        return;
    viewport->setStereoWindow(nullptr);
    const auto found = std::find(m_viewports.begin(), m_viewports.end(), viewport);
    if (found == m_viewports.end())
        return;
    m_viewports.erase(found);
    viewport->removeReference();
}

void StereoWindow::removeStereoViewportAtIndex(unsigned int index)
{
    if (index >= m_viewports.size())
        return;
    // Copied out first, since the erase below drops the list's entry while the pointer is still
    // needed for the release.
    StereoViewport* viewport = m_viewports[index];
    viewport->setStereoWindow(nullptr);
    m_viewports.erase(m_viewports.begin() + index);
    // Comes last, because this may be the final reference and destroy the viewport.
    viewport->removeReference();
}

void StereoWindow::removeAllStereoViewports()
{
    for (StereoViewport* viewport : m_viewports)
        viewport->setStereoWindow(nullptr);
    // Emptied before the releases, which may destroy viewports.
    std::vector<StereoViewport*> released;
    released.swap(m_viewports);
    for (StereoViewport* viewport : released)
        viewport->removeReference();
}

StereoViewport* StereoWindow::getStereoViewport(unsigned int index) const
{
    return index < m_viewports.size() ? m_viewports[index] : nullptr;
}

unsigned int StereoWindow::getNumStereoViewports() const
{
    return static_cast<unsigned int>(m_viewports.size());
}

int StereoWindow::getCurrentDisplayIndex() const
{
    return m_currentDisplayIndex;
}

// Null when the index lies outside the display list, as with the initial -1; a viewport's onMove
// then leaves its frustum unchanged.
const common::DisplayInfo::Display* StereoWindow::getCurrentDisplay() const
{
    if (m_currentDisplayIndex < 0 || m_currentDisplayIndex >= m_displays.getNumDisplays())
        return nullptr;
    return m_displays.getDisplay(m_currentDisplayIndex);
}

void StereoWindow::calculateDisplayIndex()
{
    // The centre, with the size halved in unsigned arithmetic (a width of 3 tests x + 1).
    m_currentDisplayIndex =
        m_displays.getDisplayIndex(m_x + static_cast<int>(m_width / 2), m_y + static_cast<int>(m_height / 2));
}

void StereoWindow::onMove()
{
    // Must precede the loop, since the viewports read the current display while they move; the
    // other way round they would take the geometry of the display the window has just left.
    calculateDisplayIndex();
    for (StereoViewport* viewport : m_viewports)
        moveStereoViewport(viewport);
}

void StereoWindow::onResize()
{
    for (StereoViewport* viewport : m_viewports)
        resizeStereoViewport(viewport);
}

void StereoWindow::moveStereoViewport(StereoViewport* viewport)
{
    if (viewport)
        viewport->onMove();
}

void StereoWindow::resizeStereoViewport(StereoViewport* viewport)
{
    // Goes through the viewport's public resize, so its frustum is told as well; other viewports
    // keep the size they were given.
    if (viewport && viewport->isUsingWindowSize())
        viewport->resize(m_width, m_height);
}

} // namespace holvek::stereo
