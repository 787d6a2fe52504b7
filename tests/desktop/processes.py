"""Programs started on the desktop and their ending, each by its process id."""

import os
import re
import signal
import subprocess
from pathlib import Path

from .timeouts import EXIT, GRACE


# A GL driver's files: Mesa's DRI and gallium drivers, its EGL, GLX and Vulkan ones, and LLVM,
# which its software drivers bring
GL_DRIVER = re.compile(
    r"/dri/[^/]*\.so|/libgallium[^/]*\.so|/lib(EGL|GLX)_mesa\.so|/libvulkan_[^/]*\.so|/libLLVM"
)


def gl_drivers(pid):
    """The GL driver files a running process has mapped, by path."""
    with open(f"/proc/{pid}/maps") as maps:
        # address, permissions, offset, device, inode, and the file where one is mapped
        fields = [line.split(maxsplit=5) for line in maps]
    return sorted({f[5].strip() for f in fields if len(f) == 6 and GL_DRIVER.search(f[5])})


def end(process, group=False, grace=GRACE):
    """Ends a child by its pid, or with group the process group it leads, and reaps it."""
    send = (lambda sig: os.killpg(process.pid, sig)) if group else process.send_signal
    if process.poll() is None:
        send(signal.SIGTERM)
        try:
            process.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            send(signal.SIGKILL)
            process.wait()
    if group:
        # whatever the leader started and left behind goes with it
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


class RunningProgram:
    """The program as started on a desktop, its output going to a log only it writes."""

    def __init__(self, command, environment, log_path):
        self.log_path = Path(log_path)
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(
                command,
                env=environment,
                stdin=subprocess.DEVNULL,
                stdout=log,
                stderr=subprocess.STDOUT,
            )
        self.pid = self.process.pid

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.end()

    def end(self):
        end(self.process)

    def running(self):
        return self.process.poll() is None

    def exit_code(self, within):
        """How the program ended, once it has; fails if it still runs after `within` seconds."""
        try:
            return self.process.wait(timeout=within)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program still runs {within:g} s after it should have ended")

    def expect_exit(self, code=0, within=EXIT):
        """Fails unless the program ends, within the time given, with that exit code."""
        returned = self.exit_code(within)
        assert returned == code, f"the program ended with {returned}, expected {code}"

    def log(self):
        return self.log_path.read_text(errors="replace") if self.log_path.exists() else ""
