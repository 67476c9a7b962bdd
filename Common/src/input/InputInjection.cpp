/*
 * Sends mouse events through a replaceable handler, and reads or sets the cursor through the
 * platform layer. An event goes from sendMouseEvent to the stored handler, at first
 * injectIntoSystem, which hands it to the platform. Platform calls run inside shared::noThrow, so
 * that running out of memory ends in a failed result or an empty desktop. The handler and the last
 * logged reason are atomics shared by all callers.
 */
#include "holvek/common/InputInjection.h"

#include "holvek/common/Log.h"
#include "holvek/platform/Input.h"
#include "holvek/shared/NoThrow.h"

#include <atomic>

namespace holvek::common
{

namespace
{

// injectIntoSystem passes the flags on unconverted, so a value that differed between the two sides
// would inject a different event; a mismatch stops the build instead.
static_assert(InputInjection::MOUSE_EVENT_MOVE == platform::MOUSE_INPUT_MOVE &&
                  InputInjection::MOUSE_EVENT_LEFT_DOWN == platform::MOUSE_INPUT_LEFT_DOWN &&
                  InputInjection::MOUSE_EVENT_LEFT_UP == platform::MOUSE_INPUT_LEFT_UP &&
                  InputInjection::MOUSE_EVENT_RIGHT_DOWN == platform::MOUSE_INPUT_RIGHT_DOWN &&
                  InputInjection::MOUSE_EVENT_RIGHT_UP == platform::MOUSE_INPUT_RIGHT_UP &&
                  InputInjection::MOUSE_EVENT_MIDDLE_DOWN == platform::MOUSE_INPUT_MIDDLE_DOWN &&
                  InputInjection::MOUSE_EVENT_MIDDLE_UP == platform::MOUSE_INPUT_MIDDLE_UP &&
                  InputInjection::MOUSE_EVENT_VIRTUAL_DESK == platform::MOUSE_INPUT_VIRTUAL_DESK &&
                  InputInjection::MOUSE_EVENT_ABSOLUTE == platform::MOUSE_INPUT_ABSOLUTE &&
                  InputInjection::MAX_NORMALIZED_COORDINATE == platform::MOUSE_INPUT_NORMALIZED_MAX,
              "the flags are the platform layer's");

std::atomic<InputInjection::MouseEventHandler> s_handler{InputInjection::injectIntoSystem};

// The reason logged last; null while injection works. A reason is logged when it differs from the
// one before, so a missing X server is reported once, not once per frame.
std::atomic<const char*> s_loggedReason{nullptr};

} // namespace

void InputInjection::getVirtualDesktop(int& x, int& y, int& width, int& height)
{
    // Out of memory while looking at the displays: no desktop.
    const platform::DesktopRectangle desktop =
        shared::noThrow(platform::DesktopRectangle{0, 0, 0, 0}, [] { return platform::getVirtualDesktop(); });
    x = desktop.x;
    y = desktop.y;
    width = desktop.width;
    height = desktop.height;
}

bool InputInjection::sendMouseEvent(int dx, int dy, unsigned int flags)
{
    // Loaded once, so that the pointer tested is the pointer called even if another thread
    // replaces the handler in between.
    MouseEventHandler handler = s_handler.load();
    return handler ? handler(dx, dy, flags) : false;
}

// A sendMouseEvent call that has already loaded the former handler may still run it after this
// returns, so that function must stay callable until such calls end. Null makes sendMouseEvent
// return false.
void InputInjection::setMouseEventHandler(MouseEventHandler handler)
{
    s_handler.store(handler);
}

void InputInjection::resetMouseEventHandler()
{
    s_handler.store(injectIntoSystem);
}

// Opening the X connection allocates; out of memory is a failed call.
bool InputInjection::getCursorPosition(int& x, int& y)
{
    return shared::noThrow(false, [&] { return platform::getCursorPosition(x, y); });
}

bool InputInjection::setCursorPosition(int x, int y)
{
    return shared::noThrow(false, [&] { return platform::setCursorPosition(x, y); });
}

bool InputInjection::injectIntoSystem(int dx, int dy, unsigned int flags)
{
    // Stands as the reason when the platform call throws before naming one of its own.
    const char* reason = "out of memory";
    const platform::InputResult result = shared::noThrow(platform::INPUT_FAILED,
                                                         [&] {
                                                             return platform::sendMouseInput({dx, dy, flags}, reason);
                                                         });
    if (result == platform::INPUT_SENT)
    {
        // Forgetting the reason lets the same failure be logged again once injection has worked in
        // between.
        s_loggedReason.store(nullptr);
        return true;
    }
    // Addresses are compared, not text. The exchange stores and compares in one step, so of two
    // threads failing together for the same new reason only the first logs it.
    if (s_loggedReason.exchange(reason) != reason)
    {
        if (Log* log = Log::get())
            log->log(Log::ENTRY_WARNING, "Mouse input is not injected: %s.", reason);
    }
    return false;
}

} // namespace holvek::common
