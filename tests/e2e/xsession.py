"""A private X server (Xvfb) and what a person does on it: find windows, look
at the screen, move and click the mouse, press keys (standard library only;
the X tools do the talking)."""

import os
import re
import secrets
import subprocess
import tempfile
import time

from pictures import read_ppm

# Every X tool call is bounded: a wedged server fails the step, never hangs it.
TOOL_TIMEOUT = 10
# Longer than two frames of at least 15 ms: a press and release inside one
# frame is never seen.
HOLD = 0.1

WINDOW_LINE = re.compile(
    r'^\s*(0x[0-9a-f]+) (?:"(.*)"|\(has no name\)): \((.*)\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)'
    r"\s+\+(-?\d+)\+(-?\d+)"
)


class XError(Exception):
    pass


class Window:
    def __init__(self, wid, title, width, height, x, y):
        self.id = wid
        self.title = title
        self.width = width
        self.height = height
        self.x = x
        self.y = y

    def geometry(self):
        return "%dx%d+%d+%d" % (self.width, self.height, self.x, self.y)

    def __repr__(self):
        return "window %s %r %s" % (self.id, self.title, self.geometry())


class XServer:
    """Xvfb on the first free display from :90 on, with its own cookie."""

    def __init__(self, width, height, log_dir):
        self.width = width
        self.height = height
        self.log_dir = log_dir
        self.process = None
        self.display = None
        self.authfile = None
        self.env = None

    def start(self, timeout=15.0):
        deadline = time.monotonic() + timeout
        for number in range(90, 190):
            if time.monotonic() > deadline:
                break
            if os.path.exists("/tmp/.X%d-lock" % number) or os.path.exists(
                "/tmp/.X11-unix/X%d" % number
            ):
                continue
            display = ":%d" % number
            # A cookie file per attempt: a failed attempt's stop removes its own.
            fd, self.authfile = tempfile.mkstemp(prefix="tavorrin-e2e-", suffix=".xauth")
            os.close(fd)
            subprocess.run(
                ["xauth", "-q", "-f", self.authfile, "add", display, ".", secrets.token_hex(16)],
                check=True,
                timeout=TOOL_TIMEOUT,
            )
            log = open(os.path.join(self.log_dir, "xvfb.log"), "ab")
            self.process = subprocess.Popen(
                [
                    "Xvfb",
                    display,
                    "-screen",
                    "0",
                    "%dx%dx24" % (self.width, self.height),
                    "-nolisten",
                    "tcp",
                    "-auth",
                    self.authfile,
                ],
                stdout=log,
                stderr=log,
                start_new_session=True,
            )
            log.close()
            self.display = display
            self.env = dict(os.environ, DISPLAY=display, XAUTHORITY=self.authfile)
            while time.monotonic() < deadline and self.process.poll() is None:
                if self._answers():
                    return
                time.sleep(0.1)
            self.stop()  # taken meanwhile, or too slow: try the next one
        raise XError("no X server could be started (see %s)" % os.path.join(self.log_dir, "xvfb.log"))

    def _answers(self):
        try:
            return (
                subprocess.run(
                    ["xdpyinfo"], env=self.env, capture_output=True, timeout=TOOL_TIMEOUT
                ).returncode
                == 0
            )
        except subprocess.TimeoutExpired:
            return False

    def stop(self):
        if self.process is not None:
            stop_process(self.process)
            self.process = None
        if self.authfile and os.path.exists(self.authfile):
            os.remove(self.authfile)
            self.authfile = None

    # --- looking -------------------------------------------------------

    def tool(self, *args):
        result = subprocess.run(
            list(args), env=self.env, capture_output=True, text=True, timeout=TOOL_TIMEOUT
        )
        if result.returncode != 0:
            raise XError("%s failed: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    def windows(self, title):
        """The mapped top-level windows with this title."""
        found = []
        for line in self.tool("xwininfo", "-root", "-children").splitlines():
            m = WINDOW_LINE.match(line)
            if m and m.group(2) == title:
                size, place = (int(m.group(4)), int(m.group(5))), (int(m.group(8)), int(m.group(9)))
                w = Window(m.group(1), title, size[0], size[1], place[0], place[1])
                if self.is_viewable(w):
                    found.append(w)
        return found

    def is_viewable(self, window):
        try:
            return "Map State: IsViewable" in self.tool("xwininfo", "-id", window.id)
        except XError:
            return False  # gone meanwhile

    def screenshot(self):
        """The whole screen as an RGB picture."""
        fd, path = tempfile.mkstemp(prefix="tavorrin-e2e-", suffix=".ppm")
        os.close(fd)
        try:
            self.tool("import", "-silent", "-window", "root", "-depth", "8", "ppm:" + path)
            return read_ppm(path)
        finally:
            os.remove(path)

    # --- doing ---------------------------------------------------------

    def focus(self, window):
        self.tool("xdotool", "windowfocus", window.id)

    def move_pointer_to(self, x, y):
        self.tool("xdotool", "mousemove", str(x), str(y))

    def move_pointer_by(self, dx, dy):
        # Relative motion, as a mouse sends it: the game reads motion, not places.
        self.tool("xdotool", "mousemove_relative", "--", str(dx), str(dy))

    def press_button(self):
        self.tool("xdotool", "mousedown", "1")

    def release_button(self):
        self.tool("xdotool", "mouseup", "1")

    def click(self):
        self.press_button()
        time.sleep(HOLD)
        self.release_button()

    def hold_key(self, key, seconds=HOLD):
        """Holds key for at least the given time; returns how long it was down
        at most (between the first call's start and the last call's end)."""
        start = time.monotonic()
        self.tool("xdotool", "keydown", key)
        time.sleep(seconds)
        self.tool("xdotool", "keyup", key)
        return time.monotonic() - start


def stop_process(process, grace=2.0):
    """Ends a process this test started, and its group."""
    if process.poll() is None:
        try:
            os.killpg(process.pid, 15)
        except ProcessLookupError:
            pass
        try:
            process.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            try:
                os.killpg(process.pid, 9)
            except ProcessLookupError:
                pass
            process.wait(timeout=grace)
