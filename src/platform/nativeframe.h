#pragma once

#include <QMargins>
#include <QRect>
#include <functional>

class QWidget;

namespace platform {

// Where a window's inside of `size` goes so that it and its `frame` are centred on the desktop,
// all monitors taken together; a null place where there is no screen.
QRect FrameCentredPlace(const QSize& size, const QMargins& frame);

// Gives a top-level window a border whose edges cannot be dragged, while its caption keeps the
// system menu and the minimise and close buttons, and the maximise button where the window
// system offers it for such a border (Windows and xfwm4; openbox, mutter and KWin maximise no
// window of fixed size). Called once its native window exists and before it is first shown.
void SetSingleBorder(QWidget* window);

// The frame that the program must allow for when it centres the window, known before the window
// is shown; empty where there is none, or where the window system centres the frame itself.
QMargins FrameMarginsBeforeShowing(QWidget* window);

// Runs `show`, which shows the window, so that a window manager that frames it puts the frame's
// centre where the centre of the window's requested place is; where the manager places the frame
// otherwise, the window is moved there once it is shown and its frame known.
void ShowFrameCentred(QWidget* window, const std::function<void()>& show);

}  // namespace platform
