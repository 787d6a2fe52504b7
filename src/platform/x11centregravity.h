#pragma once

#include <functional>

#include "x11session.h"

class QWidget;

namespace platform {

// Runs `show`, which maps the window, with ICCCM's centre gravity in its WM_NORMAL_HINTS, so a
// manager that honours it puts the frame's centre where the window's requested centre is.
void ShowWithCentreGravity(QWidget* window, const X11Session& session,
                           const std::function<void()>& show);

}  // namespace platform
