#include <windows.h>

#include <QWidget>
#include <QtMath>

#include "nativeborder.h"

namespace platform {

namespace {

HWND HandleOf(QWidget* window) {
    return reinterpret_cast<HWND>(window->winId());
}

}  // namespace

void SetSingleBorder(QWidget* window) {
    window->setMinimumSize(window->size());
    const HWND handle = HandleOf(window);
    // A caption with the system menu and all three boxes, and a thin border with no sizing edges.
    const LONG_PTR style = GetWindowLongPtrW(handle, GWL_STYLE);
    SetWindowLongPtrW(handle, GWL_STYLE,
                      (style & ~LONG_PTR(WS_THICKFRAME)) | WS_CAPTION | WS_SYSMENU |
                          WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

QMargins FrameMarginsBeforeShowing(QWidget* window) {
    const HWND handle = HandleOf(window);
    // Measured from the window's own styles, which the border above may have changed.
    RECT frame{0, 0, 0, 0};
    if (!AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_STYLE)), FALSE,
                            static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_EXSTYLE)))) {
        return {};
    }
    const qreal ratio = window->devicePixelRatioF();
    return QMargins(qRound(-frame.left / ratio), qRound(-frame.top / ratio),
                    qRound(frame.right / ratio), qRound(frame.bottom / ratio));
}

}  // namespace platform
