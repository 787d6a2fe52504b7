"""The frames a window manager puts around the windows."""

from Xlib import X, Xatom, error, protocol


class Frames:
    """Where a window's frame lies and where its close box is."""

    def frame_extents(self, window):
        """(left, right, top, bottom) the window manager's frame adds around the window."""
        try:
            extents = window.get_full_property(self.atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL)
        except error.XError:
            extents = None
        return tuple(extents.value) if extents else (0, 0, 0, 0)

    def frame_told_before_map(self):
        """Asks the window manager the sides of the frame it would put around a window of the
        test's own that is never shown, as EWMH's _NET_REQUEST_FRAME_EXTENTS lets a program do;
        returns a function that says whether it has told them by now."""
        probe = self.root.create_window(0, 0, 10, 10, 0, X.CopyFromParent)
        request = protocol.event.ClientMessage(
            window=probe, client_type=self.atom("_NET_REQUEST_FRAME_EXTENTS"), data=(32, [0] * 5)
        )
        self.root.send_event(
            request, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask
        )
        self.x.sync()
        return lambda: any(self.frame_extents(probe))

    def centred_at(self, window, size):
        """Where the window's inside lies when it is centred on the screen with its frame."""
        left, right, top, bottom = self.frame_extents(window)
        outer = (size[0] + left + right, size[1] + top + bottom)
        return ((self.screen[0] - outer[0]) / 2 + left, (self.screen[1] - outer[1]) / 2 + top)

    def frame_of(self, window):
        """The top-level window that holds window: its frame, or itself without a manager."""
        while True:
            tree = window.query_tree()
            if tree.parent == self.root:
                return window
            window = tree.parent

    def close_box(self, window):
        """Screen point of the close box on the window's frame: the right-most square button of
        the title bar, where the managers' default title layouts put it. xfwm4, mutter and KWin
        draw their buttons without windows of their own: there it is the title bar's right-most
        square, as tall as the title bar."""
        left, top, width, _ = self.geometry(window)
        if self.window_manager.draws_its_buttons:
            # their frame windows have invisible edges; the extents tell the visible frame
            _, right, title, _ = self.frame_extents(window)
            return left + width + right - title // 2, top - title // 2
        pending, buttons = list(self._children(self.frame_of(window))), []
        while pending:
            child = pending.pop()
            pending.extend(self._children(child))
            place = self.geometry(child) if self.is_viewable(child) else None
            if place and place[2] == place[3] > 4 and place[1] + place[3] <= top:
                buttons.append(place)
        assert buttons, "the window's frame has no title bar with buttons"
        x, y, size, _ = max(buttons)
        return x + size // 2, y + size // 2
