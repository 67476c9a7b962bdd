#include "holvek/platform/DrawingWindow.h"

#include "holvek/platform/Clock.h"

#include "WindowsApi.h"

#include <memory>

// The drawing window under Windows: a topmost WS_POPUP window that is never activated, its picture
// kept in a memory bitmap that WM_PAINT copies onto the window.

namespace holvek::platform
{

struct DrawingWindow
{
    HWND window = nullptr;
    HINSTANCE module = nullptr;
    HDC picture = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ firstBitmap = nullptr;
    HFONT font = nullptr;
    int width = 0;
    int height = 0;
    Colour background = 0;
    bool destroyed = false;
};

namespace
{

constexpr char CLASS_NAME[] = "HolvekDrawingWindow";

COLORREF colourRef(Colour colour)
{
    return RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

LRESULT CALLBACK windowProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrA(handle, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    auto* window = reinterpret_cast<DrawingWindow*>(GetWindowLongPtrA(handle, GWLP_USERDATA));
    switch (message)
    {
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    case WM_PAINT:
    {
        PAINTSTRUCT paint;
        HDC target = BeginPaint(handle, &paint);
        if (window && window->picture)
            BitBlt(target, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
                   paint.rcPaint.bottom - paint.rcPaint.top, window->picture, paint.rcPaint.left, paint.rcPaint.top,
                   SRCCOPY);
        EndPaint(handle, &paint);
        return 0;
    }
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_CLOSE:
        return 0; // the program that opened it closes it
    case WM_DESTROY:
        if (window)
            window->destroyed = true;
        break;
    default:
        break;
    }
    return DefWindowProcA(handle, message, wParam, lParam);
}

// The module the window procedure lives in (the library that links the platform layer), which owns
// the window class.
HINSTANCE ownModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&windowProcedure), &module);
    return module;
}

void drawShape(DrawingWindow& window, const Shape& shape)
{
    HDC dc = window.picture;
    const COLORREF colour = colourRef(shape.colour);
    const int r = shape.radius;
    switch (shape.kind)
    {
    case SHAPE_LINE:
    case SHAPE_RING:
    {
        HPEN pen = CreatePen(PS_SOLID, shape.lineWidth > 1 ? shape.lineWidth : 1, colour);
        HGDIOBJ previousPen = SelectObject(dc, pen);
        HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        if (shape.kind == SHAPE_LINE)
        {
            MoveToEx(dc, shape.x, shape.y, nullptr);
            LineTo(dc, shape.x1, shape.y1);
        }
        else
            Ellipse(dc, shape.x - r, shape.y - r, shape.x + r + 1, shape.y + r + 1);
        SelectObject(dc, previousBrush);
        SelectObject(dc, previousPen);
        DeleteObject(pen);
        break;
    }
    case SHAPE_DISC:
    {
        HPEN pen = CreatePen(PS_SOLID, 1, colour);
        HBRUSH brush = CreateSolidBrush(colour);
        HGDIOBJ previousPen = SelectObject(dc, pen);
        HGDIOBJ previousBrush = SelectObject(dc, brush);
        Ellipse(dc, shape.x - r, shape.y - r, shape.x + r + 1, shape.y + r + 1);
        SelectObject(dc, previousBrush);
        SelectObject(dc, previousPen);
        DeleteObject(brush);
        DeleteObject(pen);
        break;
    }
    case SHAPE_RECTANGLE:
    {
        HBRUSH brush = CreateSolidBrush(colour);
        const RECT area = {shape.x, shape.y, shape.x1, shape.y1};
        FillRect(dc, &area, brush);
        DeleteObject(brush);
        break;
    }
    case SHAPE_TEXT:
    {
        HGDIOBJ previousFont = window.font ? SelectObject(dc, window.font) : nullptr;
        SetTextColor(dc, colour);
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_BASELINE | (shape.centred ? TA_CENTER : TA_LEFT));
        TextOutA(dc, shape.x, shape.y, shape.text.c_str(), static_cast<int>(shape.text.size()));
        if (previousFont)
            SelectObject(dc, previousFont);
        break;
    }
    }
}

void drawPicture(DrawingWindow& window, const std::vector<Shape>& shapes)
{
    HBRUSH brush = CreateSolidBrush(colourRef(window.background));
    const RECT all = {0, 0, window.width, window.height};
    FillRect(window.picture, &all, brush);
    DeleteObject(brush);
    for (const Shape& shape : shapes)
        drawShape(window, shape);
    GdiFlush();
    if (window.window)
    {
        InvalidateRect(window.window, nullptr, FALSE);
        UpdateWindow(window.window);
    }
}

} // namespace

DrawingWindow* openDrawingWindow(const DesktopRectangle& area, const char* title, Colour background,
                                 std::string& reason)
{
    std::unique_ptr<DrawingWindow, void (*)(DrawingWindow*)> window(new DrawingWindow, closeDrawingWindow);
    window->width = area.width;
    window->height = area.height;
    window->background = background;
    window->module = ownModule();

    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = window->module;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = CLASS_NAME;
    if (!RegisterClassExA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    {
        reason = "RegisterClassExA failed: " + lastErrorMessage();
        return nullptr;
    }

    HDC screen = GetDC(nullptr);
    if (!screen)
    {
        reason = "GetDC of the screen failed: " + lastErrorMessage();
        return nullptr;
    }
    window->picture = CreateCompatibleDC(screen);
    window->bitmap = window->picture ? CreateCompatibleBitmap(screen, area.width, area.height) : nullptr;
    ReleaseDC(nullptr, screen);
    if (!window->bitmap)
    {
        reason = "CreateCompatibleBitmap failed: " + lastErrorMessage();
        return nullptr;
    }
    window->firstBitmap = SelectObject(window->picture, window->bitmap);
    window->font = CreateFontA(-18, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, nullptr);
    drawPicture(*window, {});

    window->window =
        CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, CLASS_NAME, title ? title : "", WS_POPUP,
                        area.x, area.y, area.width, area.height, nullptr, nullptr, window->module, window.get());
    if (!window->window)
    {
        reason = "CreateWindowExA failed: " + lastErrorMessage();
        return nullptr;
    }
    ShowWindow(window->window, SW_SHOWNOACTIVATE);
    UpdateWindow(window->window);
    return window.release();
}

void closeDrawingWindow(DrawingWindow* window)
{
    if (!window)
        return;
    if (window->window && !window->destroyed)
    {
        SetWindowLongPtrA(window->window, GWLP_USERDATA, 0);
        DestroyWindow(window->window);
    }
    if (window->picture)
    {
        if (window->firstBitmap)
            SelectObject(window->picture, window->firstBitmap);
        DeleteDC(window->picture);
    }
    if (window->bitmap)
        DeleteObject(window->bitmap);
    if (window->font)
        DeleteObject(window->font);
    // Refused while another window of the class is open; the last one to close takes the class.
    if (window->module)
        UnregisterClassA(CLASS_NAME, window->module);
    delete window;
}

void setDrawingWindowShapes(DrawingWindow* window, const std::vector<Shape>& shapes)
{
    if (!window || window->destroyed)
        return;
    drawPicture(*window, shapes);
}

bool pumpDrawingWindow(DrawingWindow* window, std::string& reason)
{
    if (!window)
    {
        reason = "no window";
        return false;
    }
    // Every message of the thread: its other windows, if any, are served as a message loop would.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
    {
        if (message.message == WM_QUIT)
        {
            // Not ours to take: posted again for the program's own loop.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (window->destroyed)
    {
        reason = "the window was destroyed";
        return false;
    }
    return true;
}

} // namespace holvek::platform
