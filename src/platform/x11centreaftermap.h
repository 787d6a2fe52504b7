#pragma once

#include "x11session.h"

class QWidget;

namespace platform {

// Once the manager has shown the window and told its frame's sides, moves the window so that its
// whole frame is centred, where the manager placed it otherwise; once per showing, so a window
// the user moves stays put. Called before each showing.
void CentreOnceFramedAfterMap(QWidget* window, const X11Session& session);

}  // namespace platform
