#include "holvek/common/TargetWindow.h"

#include "TargetPicture.h"

#include "holvek/common/Log.h"
#include "holvek/platform/DrawingWindow.h"
#include "holvek/shared/NoThrow.h"

#include <new>
#include <string>
#include <vector>

namespace holvek::common
{

namespace
{

constexpr char TITLE[] = "Holvek calibration targets";
constexpr char OUT_OF_MEMORY[] = "out of memory";

void warn(const char* what, const std::string& reason)
{
    if (Log* log = Log::get())
        log->log(Log::ENTRY_WARNING, "%s: %s.", what, reason.c_str());
}

} // namespace

// What may throw (std::bad_alloc) lives here; the exported functions wrap each call.
struct TargetWindow::Implementation
{
    platform::DrawingWindow* window = nullptr;
    int width = 0;
    int height = 0;
    std::vector<detail::PictureTarget> targets;
    std::string instruction;
    std::string failure;

    bool open(int x, int y, int newWidth, int newHeight)
    {
        failure.clear();
        std::string reason;
        if (newWidth <= 0 || newHeight <= 0)
            reason = "the window's rectangle is empty";
        else
            window = platform::openDrawingWindow({x, y, newWidth, newHeight}, TITLE, COLOUR_BACKGROUND, reason);
        if (!window)
        {
            failure = reason.empty() ? std::string("the window system gave no reason") : reason;
            warn("The target window is not shown", failure);
            return false;
        }
        width = newWidth;
        height = newHeight;
        show();
        return true;
    }

    void close()
    {
        platform::closeDrawingWindow(window);
        window = nullptr;
    }

    bool add(int x, int y)
    {
        targets.push_back({x, y, TARGET_STATE_WAITING});
        return true;
    }

    // Shows the picture as it is now.
    void show()
    {
        if (window)
            platform::setDrawingWindowShapes(window, detail::targetPicture(width, height, targets, instruction));
    }

    bool update()
    {
        std::string reason;
        if (platform::pumpDrawingWindow(window, reason))
            return true;
        close();
        failure = reason;
        warn("The target window went away", failure);
        return false;
    }
};

TargetWindow::TargetWindow() : m_implementation(new (std::nothrow) Implementation) {}

TargetWindow::~TargetWindow()
{
    close();
    delete m_implementation;
}

bool TargetWindow::open(int x, int y, int width, int height)
{
    if (!m_implementation)
        return false;
    close();
    Implementation& self = *m_implementation;
    return shared::noThrow(false, [&] { return self.open(x, y, width, height); });
}

void TargetWindow::close()
{
    if (m_implementation && m_implementation->window)
        m_implementation->close();
}

bool TargetWindow::isOpen() const
{
    return m_implementation && m_implementation->window;
}

const char* TargetWindow::getFailureReason() const
{
    return m_implementation ? m_implementation->failure.c_str() : OUT_OF_MEMORY;
}

int TargetWindow::addTarget(int x, int y)
{
    if (!m_implementation)
        return -1;
    Implementation& self = *m_implementation;
    if (!shared::noThrow(false, [&] { return self.add(x, y); }))
        return -1;
    // A picture that cannot be made (out of memory) leaves the one before on the window.
    shared::noThrow([&] { self.show(); });
    return static_cast<int>(self.targets.size()) - 1;
}

int TargetWindow::getNumTargets() const
{
    return m_implementation ? static_cast<int>(m_implementation->targets.size()) : 0;
}

bool TargetWindow::setTargetState(int index, TargetState state)
{
    if (index < 0 || index >= getNumTargets())
        return false;
    Implementation& self = *m_implementation;
    self.targets[static_cast<std::size_t>(index)].state = state;
    shared::noThrow([&] { self.show(); });
    return true;
}

TargetWindow::TargetState TargetWindow::getTargetState(int index) const
{
    if (index < 0 || index >= getNumTargets())
        return TARGET_STATE_WAITING;
    return m_implementation->targets[static_cast<std::size_t>(index)].state;
}

void TargetWindow::setInstruction(const char* text)
{
    if (!m_implementation)
        return;
    Implementation& self = *m_implementation;
    shared::noThrow(
        [&]
        {
            self.instruction = text ? text : "";
            self.show();
        });
}

bool TargetWindow::update()
{
    if (!isOpen())
        return false;
    Implementation& self = *m_implementation;
    return shared::noThrow(false, [&] { return self.update(); });
}

} // namespace holvek::common
