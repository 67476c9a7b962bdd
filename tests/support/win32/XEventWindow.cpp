/*
 * Opens nothing on Windows: isOpen() stays false, no button events are returned and pointer()
 * leaves its arguments unchanged.
 */
#include "holvek/test/XEventWindow.h"

namespace holvek::test
{

XEventWindow::XEventWindow(const std::string&) : m_problem("Windows has no X server") {}

XEventWindow::~XEventWindow() = default;

std::vector<XEventWindow::ButtonEvent> XEventWindow::takeButtonEvents()
{
    return {};
}

bool XEventWindow::pointer(int&, int&)
{
    return false;
}

} // namespace holvek::test
