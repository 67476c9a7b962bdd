#include "holvek/stereo/StereoViewport.h"

#include "holvek/stereo/StereoFrustum.h"
#include "holvek/stereo/StereoWindow.h"

#include <new>

namespace holvek::stereo
{

StereoViewport::StereoViewport() : StereoViewport(0, 0, 1, 1) {}

StereoViewport::StereoViewport(int x, int y, unsigned int width, unsigned int height)
    // Without memory for a frustum the viewport still exists and simply has none.
    : m_window(nullptr), m_frustum(new (std::nothrow) StereoFrustum), m_x(x), m_y(y), m_width(0), m_height(0),
      m_usingWindowSize(false)
{
    onMove();
    m_width = width;
    m_height = height;
    onResize();
}

StereoViewport::~StereoViewport()
{
    if (m_frustum)
        m_frustum->removeReference();
}

StereoWindow* StereoViewport::getStereoWindow() const
{
    return m_window;
}

StereoFrustum* StereoViewport::getStereoFrustum() const
{
    return m_frustum;
}

int StereoViewport::getX() const
{
    return m_x;
}

int StereoViewport::getY() const
{
    return m_y;
}

unsigned int StereoViewport::getWidth() const
{
    return m_width;
}

unsigned int StereoViewport::getHeight() const
{
    return m_height;
}

bool StereoViewport::isUsingWindowSize() const
{
    return m_usingWindowSize;
}

void StereoViewport::move(int x, int y)
{
    m_x = x;
    m_y = y;
    onMove();
}

void StereoViewport::setX(int x)
{
    m_x = x;
    onMove();
}

void StereoViewport::setY(int y)
{
    m_y = y;
    onMove();
}

void StereoViewport::resize(unsigned int width, unsigned int height)
{
    m_width = width;
    m_height = height;
    onResize();
}

void StereoViewport::setWidth(unsigned int width)
{
    m_width = width;
    onResize();
}

void StereoViewport::setHeight(unsigned int height)
{
    m_height = height;
    onResize();
}

// Only the change from off to on copies the window's size at once. Without a window just the flag
// is set, and StereoWindow applies its size when the viewport is added. Switching off keeps the
// current size.
void StereoViewport::setUsingWindowSize(bool use)
{
    if (use && !m_usingWindowSize && m_window)
        resize(m_window->getWidth(), m_window->getHeight());
    m_usingWindowSize = use;
}

// Stores a plain pointer without a reference and leaves the frustum as it is.
void StereoViewport::setStereoWindow(StereoWindow* window)
{
    m_window = window;
}

void StereoViewport::onMove()
{
    if (!m_frustum || !m_window)
        return;
    const common::DisplayInfo::Display* display = m_window->getCurrentDisplay();
    if (!display)
    {
        // A window that was never on a display (a headless run) takes the placement the kit gives any
        // display the settings do not describe, so the viewer at the tracker origin sits in front of
        // it; the frustum's own default display, 0.4572 m along +z, would put the viewer behind the
        // screen. A window that leaves every display keeps the geometry of its last one.
        if (!m_hadDisplay)
        {
            using Placement = common::DefaultDisplayPlacement;
            m_frustum->setDisplayOffset(
                common::Vector3(Placement::OFFSET[0], Placement::OFFSET[1], Placement::OFFSET[2]),
                common::Unit::METERS);
            m_frustum->setDisplayAngle(common::Vector2(Placement::ANGLE[0], Placement::ANGLE[1]));
            m_frustum->setViewportPosition(m_window->getX() + m_x, m_window->getY() + m_y);
        }
        return;
    }
    m_hadDisplay = true;
    // A value the frustum refuses leaves its previous one in place.
    m_frustum->onViewportMove(display->physicalWidth, display->physicalHeight, display->width, display->height);
    m_frustum->setDisplayPosition(common::Vector2(static_cast<float>(display->x), static_cast<float>(display->y)));
    m_frustum->setDisplayOffset(common::Vector3(display->offset[0], display->offset[1], display->offset[2]),
                                common::Unit::METERS);
    m_frustum->setDisplayAngle(common::Vector2(display->angle[0], display->angle[1]));
    m_frustum->setViewportPosition(m_window->getX() + m_x, m_window->getY() + m_y);
}

void StereoViewport::onResize()
{
    if (m_frustum)
        m_frustum->onViewportResize(static_cast<int>(m_width), static_cast<int>(m_height));
}

} // namespace holvek::stereo
