#pragma once

#include <QMargins>

class QWidget;

namespace platform {

// Gives a top-level window a border whose edges cannot be dragged, while its caption keeps the
// system menu and the minimise, maximise and close buttons. Called once its native window
// exists and before it is first shown.
void SetSingleBorder(QWidget* window);

// The frame that the window system will put around the window, known before the window is
// shown; empty where there is none or it cannot be told in advance.
QMargins FrameMarginsBeforeShowing(QWidget* window);

}  // namespace platform
