"""The desktop's windows: which belong to applications, their titles, places and the actions
offered for them."""

from Xlib import X, Xatom, error, protocol

from .timeouts import wait_until


class WindowTree:
    """The tree of X windows below the desktop's root."""

    @property
    def x11_managed(self):
        """Whether a window manager frames the X display's windows: one started here, or the
        compositor whose XWayland the display is."""
        return bool(self.window_manager or (self.compositor and self.compositor.xwayland))

    def allowed_actions(self, window):
        """What the window manager offers for the window, by EWMH's action names."""
        actions = window.get_full_property(self.atom("_NET_WM_ALLOWED_ACTIONS"), Xatom.ATOM)
        names = {self.x.get_atom_name(atom) for atom in (actions.value if actions else [])}
        return {name.removeprefix("_NET_WM_ACTION_") for name in names}

    def _attributes(self, window):
        try:
            return window.get_attributes()
        except error.XError:
            return None

    def is_viewable(self, window):
        attributes = self._attributes(window)
        return attributes is not None and attributes.map_state == X.IsViewable

    def _children(self, window):
        try:
            return window.query_tree().children
        except error.XError:
            return []

    def client_windows(self, window_class=None):
        """Viewable windows of applications: under a window manager those it manages, which it
        marks with WM_STATE (ICCCM), beneath its frames; without one, those with a class."""
        wm_state = self.atom("WM_STATE")
        found, seen = [], set()
        pending = list(self._children(self.root))
        while pending:
            window = pending.pop(0)
            # a window the manager takes into its frame meanwhile is met twice
            if window.id in seen or not self.is_viewable(window):
                continue
            seen.add(window.id)
            try:
                hint = window.get_wm_class()
                managed = window.get_full_property(wm_state, wm_state) is not None
            except error.XError:
                continue
            # mutter's frames are windows of its helper program, with a class and the title of
            # the window they hold
            application = managed if self.x11_managed else hint is not None
            if application:
                if window_class is None or (hint is not None and hint[1] == window_class):
                    found.append(window)
            else:
                pending.extend(self._children(window))
        return found

    def title(self, window):
        try:
            name = window.get_full_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"))
            return name.value.decode() if name else window.get_wm_name()
        except error.XError:
            return None

    def find(self, title):
        return [w for w in self.client_windows() if self.title(w) == title]

    def window_titled(self, title, timeout):
        """The one visible window of that title, once there is one."""
        found = wait_until(lambda: self.find(title), f"a visible window titled {title!r}", timeout)
        assert len(found) == 1, f"{len(found)} visible windows titled {title!r}"
        return found[0]

    def geometry(self, window):
        """(left, top, width, height) of the window's inside, in screen coordinates."""
        try:
            size = window.get_geometry()
            origin = self.root.translate_coords(window, 0, 0)
        except error.XError:
            return None
        return (origin.x, origin.y, size.width, size.height)

    def request_close(self, window):
        """Asks the window to close, as a window manager does when its close box is clicked."""
        protocols = self.atom("WM_PROTOCOLS")
        message = protocol.event.ClientMessage(
            window=window,
            client_type=protocols,
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]),
        )
        window.send_event(message, event_mask=0)
        self.x.sync()
