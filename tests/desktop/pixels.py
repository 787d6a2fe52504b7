"""Pictures of windows and of the screen, and the wait for a picture that holds still."""

import time

from PIL import Image, ImageChops
from Xlib import X, error

from .timeouts import wait_until

def crop(image, rectangle):
    """The part of a picture inside a (left, top, width, height) rectangle, the one convention of
    the tests; Pillow's own crop takes right and bottom instead."""
    left, top, width, height = rectangle
    return image.crop((left, top, left + width, top + height))


def is_uniform(image):
    return all(low == high for low, high in image.getextrema())


def same_pixels(first, second):
    return first.size == second.size and ImageChops.difference(first, second).getbbox() is None


def settled(take, what, timeout, agreeing=1, still_for=0.0, interval=0.03):
    """take()'s picture and the time.perf_counter() at which it was first taken, once agreeing
    pictures in a row have each matched the one before and it has held for still_for seconds; a
    None from take, a picture not there yet, starts the count again."""
    previous, agreed, since = [None], [0], [None]

    def held():
        image = take()
        now = time.perf_counter()
        same = None not in (image, previous[0]) and same_pixels(image, previous[0])
        agreed[0] = agreed[0] + 1 if same else 0
        since[0] = since[0] if same else now
        previous[0] = image
        kept = agreed[0] >= agreeing and now - since[0] >= still_for
        return (image, since[0]) if kept else None

    return wait_until(held, what, timeout, interval)


def held_still(take, what, timeout, agreeing=1, interval=0.03):
    """take()'s picture once agreeing pictures in a row have each matched the one before."""
    return settled(take, what, timeout, agreeing, interval=interval)[0]


def ink_columns(image, top, bottom, background):
    """First and last column in rows top..bottom-1 with a pixel not of the background colour."""
    rows = crop(image, (0, top, image.width, bottom - top))
    found = ImageChops.difference(rows, Image.new("RGB", rows.size, background)).getbbox()
    return (found[0], found[2] - 1) if found else None


def differing_rows(first, second):
    """The rows in which two pictures of one size differ."""
    stride = 3 * first.width
    a, b = first.tobytes(), second.tobytes()
    rows = [slice(y * stride, (y + 1) * stride) for y in range(first.height)]
    return [y for y, row in enumerate(rows) if a[row] != b[row]]


class Pixels:
    """The desktop's windows as the screen shows them."""

    def capture(self, window, rectangle=None):
        """The window's pixels as the screen shows them now, or those of a (left, top, width,
        height) rectangle of it; None if they cannot be read."""
        attributes = self._attributes(window)
        size = self.geometry(window)
        if attributes is None or attributes.map_state != X.IsViewable or size is None:
            return None
        image = self._pixels(window, (0, 0, *size[2:]))
        return crop(image, rectangle) if rectangle and image else image

    @staticmethod
    def _pixels(drawable, rectangle):
        """A (left, top, width, height) rectangle of a window's or the screen's pixels, or None
        if they cannot be read."""
        left, top, width, height = rectangle
        try:
            pixels = drawable.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF)
        except error.XError:
            return None
        return Image.frombytes("RGB", (width, height), pixels.data, "raw", "BGRX")

    def shows(self, window, image, rectangle=None):
        """Whether the screen shows the window's inside, or a (left, top, width, height)
        rectangle of it, as the picture of it: a compositing manager (mutter) shows a window some
        time after the window has drawn itself."""
        place = self.geometry(window)
        if place is None:
            return False
        left, top, width, height = place
        if rectangle:
            left, top, width, height = left + rectangle[0], top + rectangle[1], *rectangle[2:]
        # only the part of the window that lies on the screen
        right, bottom = min(left + width, self.screen[0]), min(top + height, self.screen[1])
        shown_left, shown_top = max(left, 0), max(top, 0)
        if right <= shown_left or bottom <= shown_top:
            return False
        screen = self._pixels(
            self.root, (shown_left, shown_top, right - shown_left, bottom - shown_top)
        )
        if screen is None:
            return False
        return same_pixels(crop(image, (shown_left - left, shown_top - top, *screen.size)), screen)

    def painted(self, window, timeout, rectangle=None, agreeing=1):
        """The window's pixels, or a rectangle of them, once it has drawn itself and holds still:
        agreeing pictures in a row have each matched the one before."""

        def drawn():
            image = self.capture(window)
            if image is None or is_uniform(image):
                return None
            return crop(image, rectangle) if rectangle else image

        return held_still(drawn, "the window to draw itself and hold still", timeout, agreeing)

    def differs(self, window, rectangle, before):
        """The rectangle of the window if it now looks other than the picture before, else None."""
        image = self.capture(window, rectangle)
        return image if image is not None and not same_pixels(image, before) else None

    def changed(self, window, rectangle, before, timeout, what=None):
        """The rectangle of the window once it looks other than the picture before."""
        return wait_until(lambda: self.differs(window, rectangle, before),
                          what or f"a change in {rectangle}", timeout)
