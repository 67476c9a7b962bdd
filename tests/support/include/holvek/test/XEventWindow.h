#pragma once

#include <string>
#include <vector>

namespace holvek::test
{

// A window of the test's own that covers the whole screen of an X display, on a connection of its
// own: it records the button presses and releases that reach it and reads the pointer, so a test
// sees what the server did with injected input without asking the kit. Not available on Windows.
class XEventWindow
{
public:
    struct ButtonEvent
    {
        bool pressed;
        unsigned int button; // X numbering: 1 left, 2 middle, 3 right
        int x;               // root-window position of the event
        int y;
    };

    // Opens the display, maps the window and waits until it is on the screen.
    explicit XEventWindow(const std::string& display);
    ~XEventWindow();
    XEventWindow(const XEventWindow&) = delete;
    XEventWindow& operator=(const XEventWindow&) = delete;

    bool isOpen() const { return m_display != nullptr; }
    const std::string& problem() const { return m_problem; }

    // The button events that reached the window since the last call, after a round trip to the
    // server (so everything another client had the server process before is included).
    std::vector<ButtonEvent> takeButtonEvents();

    // The pointer's root-window position; false when it cannot be read.
    bool pointer(int& x, int& y);

private:
    void* m_display = nullptr;
    unsigned long m_window = 0;
    std::string m_problem;
};

} // namespace holvek::test
