#include <windows.h>

#include <QWidget>

#include "nativeframe.h"

namespace platform {

namespace {

HWND HandleOf(QWidget* window) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): Qt hands a native window over as an integer
    return reinterpret_cast<HWND>(window->winId());
}

DWORD StyleOf(HWND handle, int which) {
    return static_cast<DWORD>(GetWindowLongPtrW(handle, which));
}

// The frame in device pixels that Windows puts around a client area at the window's own DPI.
RECT FrameAround(HWND handle, const RECT& client) {
    RECT outer = client;
    AdjustWindowRectExForDpi(&outer, StyleOf(handle, GWL_STYLE), FALSE,
                             StyleOf(handle, GWL_EXSTYLE), GetDpiForWindow(handle));
    return outer;
}

}  // namespace

void SetSingleBorder(QWidget* window) {
    HWND handle = HandleOf(window);
    // Never below its design, whatever still resizes a window without sizing edges (Windows'
    // keyboard snapping): the floor the X11 border keeps too. No test fails without it, as Wine,
    // where the tests run the Windows program, snaps no window; it stays as that floor.
    window->setMinimumSize(window->size());
    // Qt keeps the caption and its boxes; only the sizing edges go and the maximise box stays.
    const DWORD style = StyleOf(handle, GWL_STYLE);
    SetWindowLongPtrW(handle, GWL_STYLE,
                      LONG_PTR((style & ~DWORD(WS_THICKFRAME)) | WS_CAPTION | WS_SYSMENU |
                               WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    // The thinner frame goes around the same client area; Qt reads the new frame from the
    // WM_NCCALCSIZE that the frame change sends.
    RECT client{0, 0, 0, 0};
    GetClientRect(handle, &client);
    const RECT outer = FrameAround(handle, client);
    SetWindowPos(handle, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

QMargins FrameMarginsBeforeShowing(QWidget* window) {
    const RECT frame = FrameAround(HandleOf(window), RECT{0, 0, 0, 0});
    const qreal ratio = window->devicePixelRatioF();
    return QMargins(qRound(-frame.left / ratio), qRound(-frame.top / ratio),
                    qRound(frame.right / ratio), qRound(frame.bottom / ratio));
}

void ShowFrameCentred(QWidget* /*window*/, const std::function<void()>& show) {
    // Windows places the frame where the program puts it, margins included.
    show();
}

}  // namespace platform
