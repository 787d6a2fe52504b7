"""A window manager for the tests alone, run as a program: it lists _NET_REQUEST_FRAME_EXTENTS
and never answers it, and tells a frame's sides only once the window is shown. It frames each
window with a title bar of fixed height and a close box, places the frame by the window's
gravity, as ICCCM asks of a manager, and moves it where a hand drags its title bar; nothing more.

Its options make it the manager of a fault the program must mend: --off-centre frames a new window
that many pixels right of and below where its gravity puts it, as KWin's XWayland may;
--sides-after tells the frame's sides only that many seconds after the map; and
--no-place-after-sides sends no ConfigureNotify after telling them, as ICCCM does not ask.

    python3 late_frame_manager.py [--off-centre PIXELS] [--sides-after SECONDS]
                                  [--no-place-after-sides]
"""

import argparse
import select
import time

from Xlib import X, Xatom, Xutil, display, error

# the frame's sides and the title bar's close box, in pixels
SIDE, TITLE, BOX = 4, 24, 16
# How far each gravity moves the frame from the window's place, in halves of what the frame adds
# across (left and right) and down (title bar and bottom); static gravity keeps the inside put.
HALVES = {
    X.NorthWestGravity: (0, 0), X.NorthGravity: (1, 0), X.NorthEastGravity: (2, 0),
    X.WestGravity: (0, 1), X.CenterGravity: (1, 1), X.EastGravity: (2, 1),
    X.SouthWestGravity: (0, 2), X.SouthGravity: (1, 2), X.SouthEastGravity: (2, 2),
}
GREY, DARK = 0xB0B0B0, 0x505050


class LateFrameManager:
    def __init__(self, off_centre=0, sides_after=0.0, place_after_sides=True):
        self.off_centre, self.sides_after = off_centre, sides_after
        self.place_after_sides = place_after_sides
        # the windows whose frame's sides are yet to be told, each with when to tell them
        self.sides_due = {}
        self.x = display.Display()
        self.x.set_error_handler(lambda *_: None)
        self.root = self.x.screen().root
        self.atom = self.x.intern_atom
        # each framed window's frame, and the window each close box closes
        self.frames, self.boxes = {}, {}
        # while a hand drags a title bar: the window, and where the pointer took the frame
        self.dragged = None
        self.windows_of_frames = {}
        self.root.change_attributes(
            event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask
        )
        check = self.root.create_window(-1, -1, 1, 1, 0, X.CopyFromParent)
        check.change_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"), 8,
                              b"late frame")
        supported = ("_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME",
                     "_NET_FRAME_EXTENTS", "_NET_REQUEST_FRAME_EXTENTS")
        self.root.change_property(self.atom("_NET_SUPPORTED"), Xatom.ATOM, 32,
                                  [self.atom(name) for name in supported])
        for window in (check, self.root):
            window.change_property(self.atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32,
                                   [check.id])
        self.x.flush()

    def frame_place(self, window, x, y):
        """Where the frame goes for the window to stand at x, y by its gravity."""
        hints = window.get_wm_normal_hints()
        gravity = hints.win_gravity if hints and hints.flags & Xutil.PWinGravity else None
        if gravity == X.StaticGravity:
            return x - SIDE, y - TITLE
        across, down = HALVES.get(gravity, (0, 0))
        return x - across * (2 * SIDE) // 2, y - down * (TITLE + SIDE) // 2

    def frame(self, window):
        place = window.get_geometry()
        x, y = self.frame_place(window, place.x, place.y)
        x, y = x + self.off_centre, y + self.off_centre
        frame = self.root.create_window(
            x, y, place.width + 2 * SIDE, place.height + TITLE + SIDE, 0, X.CopyFromParent,
            background_pixel=GREY,
            event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask
            | X.ButtonPressMask | X.ButtonReleaseMask | X.Button1MotionMask,
        )
        box = frame.create_window(
            place.width + SIDE - BOX, (TITLE - BOX) // 2, BOX, BOX, 0, X.CopyFromParent,
            background_pixel=DARK, event_mask=X.ButtonPressMask | X.ButtonReleaseMask,
        )
        box.map()
        window.configure(border_width=0)
        window.reparent(frame, SIDE, TITLE)
        window.map()
        frame.map()
        self.frames[window.id], self.boxes[box.id] = (frame, box), window
        self.windows_of_frames[frame.id] = window
        window.change_property(self.atom("WM_STATE"), self.atom("WM_STATE"), 32, [1, 0])
        self.x.set_input_focus(window, X.RevertToPointerRoot, X.CurrentTime)
        # the frame's sides, told only now that the window is shown, or later still
        self.sides_due[window.id] = (window, time.monotonic() + self.sides_after)
        self.tell_due_sides()

    def tell_due_sides(self):
        for key, (window, due) in list(self.sides_due.items()):
            if due <= time.monotonic():
                del self.sides_due[key]
                window.change_property(self.atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL, 32,
                                       [SIDE, SIDE, TITLE, SIDE])
                if self.place_after_sides:
                    self.tell_place(window)

    def tell_place(self, window):
        """The synthetic ConfigureNotify by which ICCCM tells a framed window its place."""
        place = window.get_geometry()
        origin = self.root.translate_coords(window, 0, 0)
        window.send_event(display.event.ConfigureNotify(
            event=window, window=window, above_sibling=X.NONE, x=origin.x, y=origin.y,
            width=place.width, height=place.height, border_width=0, override=False,
        ), event_mask=X.StructureNotifyMask)

    def configure(self, event):
        asked = {name: getattr(event, name) for name, bit in (
            ("x", X.CWX), ("y", X.CWY), ("width", X.CWWidth), ("height", X.CWHeight),
            ("border_width", X.CWBorderWidth)) if event.value_mask & bit}
        if event.window.id not in self.frames:
            event.window.configure(**asked)
            return
        frame, box = self.frames[event.window.id]
        window = event.window
        place, at = window.get_geometry(), self.root.translate_coords(window, 0, 0)
        width, height = asked.get("width", place.width), asked.get("height", place.height)
        window.configure(width=width, height=height)
        box.configure(x=width + SIDE - BOX)
        moved = {}
        if "x" in asked or "y" in asked:
            moved = dict(zip("xy", self.frame_place(
                window, asked.get("x", at.x), asked.get("y", at.y))))
        frame.configure(width=width + 2 * SIDE, height=height + TITLE + SIDE, **moved)
        self.tell_place(window)

    def release(self, window):
        """Gives a window its manager no longer shows back to the root, and drops its frame."""
        frame, box = self.frames.pop(window.id)
        self.sides_due.pop(window.id, None)
        del self.boxes[box.id]
        del self.windows_of_frames[frame.id]
        if self.dragged and self.dragged[0].id == window.id:
            self.dragged = None
        at = frame.get_geometry()
        window.delete_property(self.atom("WM_STATE"))
        window.reparent(self.root, at.x + SIDE, at.y + TITLE)
        frame.destroy()

    def close(self, window):
        protocols = self.atom("WM_PROTOCOLS")
        window.send_event(display.event.ClientMessage(
            window=window, client_type=protocols,
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]),
        ), event_mask=0)

    def run(self):
        while True:
            try:
                self.tell_due_sides()
                if not self.x.pending_events():
                    # until the next event, or the next frame's sides are due
                    dues = [due for _, due in self.sides_due.values()]
                    wait = max(0.0, min(dues) - time.monotonic()) if dues else None
                    select.select([self.x.fileno()], [], [], wait)
                    if not self.x.pending_events():
                        continue
                self.handle(self.x.next_event())
            # a window may go between two requests
            except error.XError:
                pass
            self.x.flush()

    def handle(self, event):
        if event.type == X.MapRequest and event.window.id not in self.frames:
            self.frame(event.window)
        elif event.type == X.ConfigureRequest:
            self.configure(event)
        elif event.type in (X.UnmapNotify, X.DestroyNotify) and event.window.id in self.frames:
            self.release(event.window)
        elif event.type == X.ButtonRelease and event.window.id in self.boxes:
            self.close(self.boxes[event.window.id])
        elif event.type == X.ButtonPress and event.window.id in self.windows_of_frames:
            at = event.window.get_geometry()
            self.dragged = (self.windows_of_frames[event.window.id], event.window,
                            event.root_x - at.x, event.root_y - at.y)
        elif event.type == X.MotionNotify and self.dragged:
            window, frame, x, y = self.dragged
            frame.configure(x=event.root_x - x, y=event.root_y - y)
            self.tell_place(window)
        elif event.type == X.ButtonRelease:
            self.dragged = None
        # _NET_REQUEST_FRAME_EXTENTS comes as a ClientMessage, and is left unanswered


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description="a window manager for the tests alone")
    parser.add_argument("--off-centre", type=int, default=0, metavar="PIXELS")
    parser.add_argument("--sides-after", type=float, default=0.0, metavar="SECONDS")
    parser.add_argument("--no-place-after-sides", action="store_true")
    options = parser.parse_args()
    LateFrameManager(options.off_centre, options.sides_after,
                     not options.no_place_after_sides).run()
