#pragma once

#include <xcb/xcb.h>

#include <QMargins>
#include <QtGlobal>

#include "x11session.h"

class QWidget;

namespace platform {

// The window's _NET_FRAME_EXTENTS in the program's pixels, where the manager has told them.
bool ReadFrameExtents(const X11Session& session, xcb_window_t window, qreal ratio,
                      QMargins& margins);

// Whether the X event tells that `window`'s _NET_FRAME_EXTENTS (`extents`) changed.
bool FrameExtentsChanged(const xcb_generic_event_t* event, xcb_window_t window, xcb_atom_t extents);

// The frame's sides asked of the manager before the map (_NET_REQUEST_FRAME_EXTENTS) and waited
// for a moment; empty where the manager does not tell them in time.
QMargins AskFrameExtentsBeforeMap(QWidget* window, const X11Session& session);

}  // namespace platform
