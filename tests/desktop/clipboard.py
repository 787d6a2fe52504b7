"""The clipboard, through xclip."""

import subprocess

from .timeouts import REACH, wait_until


class Clipboard:
    """The desktop's clipboard, given and read as a user's programs do."""

    def own_clipboard(self, text):
        """Puts text on the clipboard, owned by xclip until someone else takes it: the xclip
        returned ends then."""
        owner = self._spawn(
            ["xclip", "-quiet", "-selection", "clipboard", "-i"], stdin=subprocess.PIPE
        )
        owner.stdin.write(text.encode())
        owner.stdin.close()
        wait_until(lambda: self.clipboard() == text, "xclip to own the clipboard", REACH)
        return owner

    def clipboard(self):
        result = subprocess.run(
            ["xclip", "-o", "-selection", "clipboard"],
            env=self.environment,
            capture_output=True,
            timeout=REACH,
        )
        return result.stdout.decode("utf-8", errors="replace") if result.returncode == 0 else None
