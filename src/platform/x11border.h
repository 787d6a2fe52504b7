#pragma once

#include "x11session.h"

class QWidget;

namespace platform {

// On X11, a border whose edges do not drag: the Motif hints without the resize function, and the
// size limits the manager honours.
void SetX11SingleBorder(QWidget* window, const X11Session& session);

}  // namespace platform
