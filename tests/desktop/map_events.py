"""The windows shown on the desktop and the places they took, read from the root's events."""

from Xlib import X


class MapEvents:
    """What the root window's SubstructureNotify events told."""

    def windows_mapped(self):
        """Every application's window shown since the desktop started or the list was cleared."""
        while self.x.pending_events():
            event = self.x.next_event()
            holder = getattr(event, "parent" if event.type == X.CreateNotify else "event", None)
            if event.type in (X.CreateNotify, X.ConfigureNotify) and holder == self.root:
                self._places[event.window.id] = (event.x, event.y)
                if event.window.id in self.shown_at:
                    self.shown_at[event.window.id].append((event.x, event.y))
            elif event.type == X.MapNotify and event.event == self.root:
                self.shown_at[event.window.id] = [self._places.get(event.window.id)]
                # a manager's own windows, its frames and tooltips, are not an application's
                if not self.x11_managed and not event.override:
                    self.mapped.append(event.window)
            elif event.type == X.ReparentNotify and event.event == self.root:
                # a window manager takes each window it is asked to show into a frame
                if event.parent != self.root:
                    self.mapped.append(event.window)
        return set(self.mapped)

    def places_since_shown(self, window):
        """Each place the top-level window took from its last mapping on, first the one it was
        mapped at; more than one means it appeared elsewhere first."""
        self.windows_mapped()
        return list(dict.fromkeys(self.shown_at.get(window.id, [])))

    def asked_place(self, window):
        """Where the top-level window last stood before its manager took it into a frame: the
        place the program asked for it."""
        self.windows_mapped()
        return self._places.get(window.id)
