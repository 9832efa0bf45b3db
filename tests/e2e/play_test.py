#!/usr/bin/env python3
"""The shipped game on a private X server, worked as a person would: answer
the full-screen question, click through the menus with real mouse motion,
walk with real keys, and quit through the menu; every step is checked on a
screenshot.

Usage: play_test.py GAME_BINARY [SCREENSHOT_DIR]

SCREENSHOT_DIR defaults to e2e/ beside the binary. Exit status 0 when every
step passed."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from pictures import Picture, compare, find_sprite, read_png, sprite_mismatch, vertical_shift, write_png
from xsession import HOLD, XError, XServer, stop_process

SCREEN = (1024, 768)
PICTURE = (640, 480)
TITLE = "Tavorrin"

# The menu buttons, (left, top, right, bottom), right and bottom outside.
BUTTON = {
    1: (70, 248, 250, 273),
    2: (70, 284, 250, 307),
    3: (70, 317, 250, 340),
    4: (70, 348, 250, 372),
    5: (70, 381, 250, 404),
}
CURSOR_START = (320, 240)
CURSOR_SIZE = 32
# Player 1 starts at (224, 2240); the camera of the start corridor puts the
# view's top 352 pixels above it, at 1888.
PLAYER_ON_SCREEN = (224, 352)
PLAYER_SPEED = 2
FRAME_MS = 15
CELL = 32
HUD_PORTRAIT = (32, 32)
HEALTH_BAR = (72, 32)
ENERGY_BAR = (72, 42)
HUD_BOTTOM = 64
# Share of pixels a screen may differ from its image by, away from the cursor.
SCREEN_SLACK = 0.001
# Share of a sprite's opaque pixels that may differ.
SPRITE_SLACK = 0.02

SHOW_TIMEOUT = 10.0
STEP_TIMEOUT = 5.0
QUIT_TIMEOUT = 2.0


class StepFailed(Exception):
    pass


class Images:
    """The images the game draws, read from its resources."""

    def __init__(self, resources):
        def load(*parts):
            path = os.path.join(resources, *parts)
            try:
                return read_png(path)
            except (OSError, ValueError) as e:
                raise StepFailed("cannot read %s: %s" % (path, e))

        self.main = load("menu", "main.png")
        self.charselection = load("menu", "charselection.png")
        self.pause = load("menu", "pause.png")
        self.cursor = load("menu", "mouse.png").crop(0, 0, CURSOR_SIZE, CURSOR_SIZE)
        sheet = load("sprites", "characters_trans.png")
        # Character 0: its portrait is walk frame 1 facing down; standing, it
        # shows walk frame 1 of the row that faces up.
        self.portrait = sheet.crop(CELL, 0, CELL, CELL)
        self.player_up = sheet.crop(CELL, 3 * CELL, CELL, CELL)
        self.health = load("sprites", "health.png")
        self.energy = load("sprites", "energy.png")
        self.menus = {
            "main menu": self.main,
            "character screen": self.charselection,
            "pause screen": self.pause,
        }

    def bar(self, image, value):
        """A bar of value n: n + 1 copies of the image's first column."""
        column = image.crop(0, 0, 1, 8)
        width = value + 1
        rgb = b"".join(column.row(y) * width for y in range(8))
        alpha = b"".join(bytes([column.alpha_at(0, y)]) * width for y in range(8))
        return Picture(width, 8, rgb, alpha)


def box_at(point, size=CURSOR_SIZE):
    return (point[0], point[1], point[0] + size, point[1] + size)


def inside(point, rect):
    return rect[0] <= point[0] < rect[2] and rect[1] <= point[1] < rect[3]


class Run:
    """One start of the game, from its own working directory."""

    def __init__(self, name, binary, resources, server, out_dir, images):
        self.name = name
        self.binary = binary
        self.resources = resources
        self.server = server
        self.out_dir = out_dir
        self.images = images
        self.workdir = None
        self.process = None
        self.window = None
        self.fullscreen = False
        self.cursor = CURSOR_START
        self.last_screen = None
        self.step_number = 0
        self.step_name = ""
        self.output_path = os.path.join(out_dir, name + "-game-output.txt")

    # --- the process ---------------------------------------------------

    def start(self):
        self.workdir = tempfile.mkdtemp(prefix="tavorrin-e2e-%s-" % self.name)
        os.symlink(self.resources, os.path.join(self.workdir, "resources"))
        env = dict(self.server.env, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        with open(self.output_path, "wb") as output:
            self.process = subprocess.Popen(
                [self.binary],
                cwd=self.workdir,
                env=env,
                stdin=subprocess.DEVNULL,
                stdout=output,
                stderr=subprocess.STDOUT,
                start_new_session=True,
            )

    def stop(self):
        if self.process is not None:
            stop_process(self.process)
        if self.workdir:
            shutil.rmtree(self.workdir, ignore_errors=True)
            self.workdir = None

    def check_running(self):
        if self.process.poll() is not None:
            self.fail(
                "the game ended with exit status %d (its output: %s)"
                % (self.process.returncode, self.output_path)
            )

    # --- steps and their evidence -------------------------------------

    def step(self, name):
        self.step_number += 1
        self.step_name = name
        print("[%s] step %d: %s" % (self.name, self.step_number, name), flush=True)

    def shot_path(self, label):
        return os.path.join(self.out_dir, "%s-%02d-%s.png" % (self.name, self.step_number, label))

    def keep(self, picture, label):
        path = self.shot_path(label)
        write_png(picture, path)
        return path

    def passed(self, detail, path):
        print("    ok: %s\n    screenshot: %s" % (detail, path), flush=True)

    def fail(self, message, picture=None, label="failed"):
        where = ""
        if picture is None:
            try:
                picture = self.server.screenshot()
            except (XError, OSError, subprocess.TimeoutExpired):
                picture = None
        if picture is not None:
            where = "; screenshot: " + self.keep(picture, label + "-FAILED")
        raise StepFailed(
            "[%s] step %d (%s) failed: %s%s"
            % (self.name, self.step_number, self.step_name, message, where)
        )

    def wait_for(self, what, probe, timeout):
        """Polls probe() -> (ok, detail, picture) until ok; fails with the
        last detail and picture when the time is up."""
        deadline = time.monotonic() + timeout
        detail, picture = "nothing seen", None
        while True:
            self.check_running()
            ok, detail, picture = probe()
            if ok:
                return detail, picture
            if time.monotonic() > deadline:
                self.fail("%s not seen within %.0f s: %s" % (what, timeout, detail), picture)
            time.sleep(0.1)

    # --- windows and pictures -----------------------------------------

    def find_question(self):
        def probe():
            boxes = self.server.windows(TITLE)
            if len(boxes) == 1:
                return True, repr(boxes[0]), None
            return False, "windows titled %r: %s" % (TITLE, boxes), None

        self.wait_for("the question box", probe, SHOW_TIMEOUT)
        box = self.server.windows(TITLE)[0]
        if (box.width, box.height) == PICTURE:
            # SDL's box on X needs the misc fonts (xfonts-base); without them it is not shown.
            self.fail("the first window is %s: the game window came before the question (the game's "
                      "output: %s)" % (box, self.output_path))
        return box

    def find_game_window(self, question):
        def probe():
            shown = self.server.windows(TITLE)
            if question.id in [w.id for w in shown]:
                return False, "the question box %s is still shown" % question.id, None
            if len(shown) == 1:
                return True, repr(shown[0]), None
            return False, "windows titled %r: %s" % (TITLE, shown), None

        self.wait_for("the game window", probe, SHOW_TIMEOUT)
        return [w for w in self.server.windows(TITLE) if w.id != question.id][0]

    def view(self):
        """The 640 x 480 picture as the window shows it."""
        screen = self.server.screenshot()
        self.last_screen = screen
        w = self.window
        if self.fullscreen:
            return screen.scaled_down(PICTURE[0], PICTURE[1], w.width, w.height)
        return screen.crop(w.x, w.y, w.width, w.height)

    def evidence(self, picture):
        """What to keep of a look: in full screen the screen itself."""
        return self.last_screen if self.fullscreen else picture

    # --- what the screens must show ------------------------------------

    def menu_probe(self, name, cursor_at):
        reference = self.images.menus[name]
        background = reference.over_black()

        def probe():
            picture = self.view()
            shown = self.evidence(picture)
            found = find_sprite(picture, background, self.images.cursor)
            skip = [box_at(found or cursor_at)]
            mismatch = compare(picture, reference, skip)
            if mismatch.fraction() > SCREEN_SLACK:
                return False, "the %s image does not match away from the cursor: %s" % (name, mismatch), shown
            if found is None:
                return False, "the %s is shown but no cursor is drawn on it" % name, shown
            if found != cursor_at:
                return False, "the %s is shown, the cursor at %s, not %s" % (name, found, cursor_at), shown
            return True, "the %s matches its image away from the cursor (%s); the cursor is at %s" % (
                (name, mismatch, found)
            ), shown

        return probe

    def expect_menu(self, name, cursor_at, label, timeout=STEP_TIMEOUT):
        what = "the %s with the cursor at %s" % (name, cursor_at)
        detail, picture = self.wait_for(what, self.menu_probe(name, cursor_at), timeout)
        self.passed(detail, self.keep(picture, label))
        return picture

    def hud_faults(self, picture):
        faults = []
        images = self.images

        def check(what, sprite, place):
            bad, tested = sprite_mismatch(picture, sprite, place[0], place[1])
            if not tested:
                faults.append("%s has no opaque pixel to look for" % what)
            elif bad > SPRITE_SLACK * tested:
                faults.append("%s not at %s (%d of %d pixels differ)" % (what, place, bad, tested))

        check("the portrait of character 0", images.portrait, HUD_PORTRAIT)
        for what, image, value, place in (
            ("the health bar (health 100)", images.health, 100, HEALTH_BAR),
            ("the energy bar (full energy)", images.energy, 50, ENERGY_BAR),
        ):
            check(what, images.bar(image, value), place)
            # One column more would be a longer bar.
            beyond = images.bar(image, 0)
            bad, tested = sprite_mismatch(picture, beyond, place[0] + value + 1, place[1])
            if tested and bad == 0:
                faults.append("%s is longer than %d columns" % (what, value + 1))
        return faults

    def level_probe(self):
        def probe():
            picture = self.view()
            limit = int(SCREEN_SLACK * PICTURE[0] * PICTURE[1])
            for name, reference in self.images.menus.items():
                if compare(picture, reference, [box_at(self.cursor)], limit).count <= limit:
                    return False, "the %s is still shown" % name, picture
            faults = self.hud_faults(picture)
            bad, tested = sprite_mismatch(picture, self.images.player_up, *PLAYER_ON_SCREEN)
            if bad > SPRITE_SLACK * tested:
                faults.append(
                    "player 1 standing, facing up, not at %s on the screen (%d of %d pixels differ)"
                    % ((PLAYER_ON_SCREEN,) + (bad, tested))
                )
            bad, tested = sprite_mismatch(picture, self.images.cursor, *self.cursor)
            if tested and bad <= SPRITE_SLACK * tested:
                faults.append("the cursor is drawn in play, at %s" % (self.cursor,))
            if faults:
                return False, "; ".join(faults), picture
            return True, (
                "the level is shown: player 1 at %s facing up, portrait at %s, health bar of 101 and energy "
                "bar of 51 columns from x %d, no cursor" % (PLAYER_ON_SCREEN, HUD_PORTRAIT, HEALTH_BAR[0])
            ), picture

        return probe

    # --- the person ------------------------------------------------------

    def scale(self):
        if not self.fullscreen:
            return 1.0
        return min(self.window.width / PICTURE[0], self.window.height / PICTURE[1])

    def grain(self):
        """The least number of picture pixels that is a whole number of
        screen pixels, so that the expected cursor needs no rounding."""
        return next(k for k in range(1, 65) if abs(k * self.scale() - round(k * self.scale())) < 1e-9)

    def move_cursor(self, dx, dy):
        """Moves the mouse by (dx, dy) picture pixels; the screen pixels it
        takes are the picture's scaled up."""
        scale = self.scale()
        if dx % self.grain() or dy % self.grain():
            raise AssertionError("the test's motion (%d, %d) is no whole number of screen pixels" % (dx, dy))
        if dx or dy:
            self.server.move_pointer_by(round(dx * scale), round(dy * scale))
        self.cursor = (self.cursor[0] + dx, self.cursor[1] + dy)

    def move_onto(self, button):
        rect = BUTTON[button]
        k = self.grain()
        target = (rect[0] + rect[2]) // 2 - 10, (rect[1] + rect[3]) // 2
        dx = round((target[0] - self.cursor[0]) / k) * k
        dy = round((target[1] - self.cursor[1]) / k) * k
        self.move_cursor(dx, dy)
        if not inside(self.cursor, rect):
            raise AssertionError("the test's own target %s is off button %d" % (self.cursor, button))

    # --- the runs -------------------------------------------------------

    def answer_question(self, key, answer):
        self.step("the question box appears; answer %s (%s)" % (answer, key))
        box = self.find_question()
        path = self.keep(self.server.screenshot(), "question")
        # Where the game window will lie: pointer moves before the game holds
        # the mouse are not counted as motion.
        self.server.move_pointer_to(CURSOR_START[0], CURSOR_START[1])
        self.server.focus(box)
        self.server.hold_key(key)
        self.passed("%s shown, answered %s" % (box, answer), path)
        return box

    def show_window(self, box, fullscreen):
        self.fullscreen = fullscreen
        where = "over the whole screen" if fullscreen else "at the screen's corner"
        self.step("a window titled %r appears %s and shows the main menu" % (TITLE, where))
        self.window = self.find_game_window(box)
        wanted = (0, 0) + (SCREEN if fullscreen else PICTURE)

        def placed():
            found = [w for w in self.server.windows(TITLE) if w.id == self.window.id]
            if found and (found[0].x, found[0].y, found[0].width, found[0].height) == wanted:
                self.window = found[0]
                return True, repr(found[0]), None
            return False, "the window is %s, not %dx%d+%d+%d" % (
                (found[0].geometry() if found else "gone",) + wanted[2:] + wanted[:2]
            ), None

        self.wait_for("the window " + where, placed, STEP_TIMEOUT)
        self.server.focus(self.window)
        self.cursor = CURSOR_START
        self.expect_menu("main menu", CURSOR_START, "main-menu", SHOW_TIMEOUT)

    def click_and_expect(self, what, probe, label):
        """Clicks; the screen must not change while the button is held down."""
        before = self.view()
        self.server.press_button()
        time.sleep(0.3)
        held = self.view()
        self.server.release_button()
        if compare(held, before).count:
            self.fail("pressing the button alone changed the screen; a click acts on release",
                      self.evidence(held))
        detail, picture = self.wait_for(what, probe, STEP_TIMEOUT)
        self.passed(detail, self.keep(picture, label))
        return picture

    def quit_from_main_menu(self):
        self.step("Quit in the main menu ends the game with exit status 0 within %.0f s; "
                  "log.txt is there and empty and nothing was printed" % QUIT_TIMEOUT)
        self.move_onto(5)
        picture = self.expect_menu("main menu", self.cursor, "over-quit")
        self.server.press_button()
        time.sleep(HOLD)
        self.server.release_button()
        released = time.monotonic()
        try:
            status = self.process.wait(timeout=QUIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.fail("the game still runs %.0f s after Quit was clicked" % QUIT_TIMEOUT)
        took = time.monotonic() - released
        if status != 0:
            self.fail("the game ended with exit status %d (its output: %s)" % (status, self.output_path),
                      picture)
        log = os.path.join(self.workdir, "log.txt")
        if not os.path.isfile(log):
            self.fail("there is no log.txt in the game's working directory", picture)
        with open(log, "rb") as f:
            text = f.read()
        if text:
            kept = os.path.join(self.out_dir, self.name + "-log.txt")
            with open(kept, "wb") as f:
                f.write(text)
            shown = text[:400].decode("utf-8", "replace")
            self.fail("log.txt is not empty after a clean run: %r (kept as %s)" % (shown, kept), picture)
        with open(self.output_path, "rb") as f:
            printed = f.read()
        if printed:
            self.fail("the game printed after a clean run: %r (see %s)"
                      % (printed[:400].decode("utf-8", "replace"), self.output_path), picture)
        self.passed("ended with exit status 0 %.2f s after the click; log.txt is empty; "
                    "nothing printed" % took,
                    self.shot_path("over-quit"))

    def walk_up(self):
        self.step("holding W for a second walks player 1 up the start corridor, the view following")
        before = self.view()
        held = self.server.hold_key("w", 1.0)
        time.sleep(0.3)  # let it stop and stand
        after = self.view()
        path = self.keep(after, "walked")
        # The key was down for at most held seconds, and a frame lasts 15 ms or more.
        most = PLAYER_SPEED * (int(held * 1000 / FRAME_MS) + 2)
        player_columns = (PLAYER_ON_SCREEN[0] - 4, PLAYER_ON_SCREEN[0] + CELL + 4)
        shift, share, rivals = vertical_shift(before, after, [player_columns], HUD_BOTTOM, 400)
        if share < 0.9 or rivals:
            also = ", as do %s" % rivals if rivals else ""
            self.fail("the picture is not the one before moved down: the best shift, %d px, fits %.0f%% "
                      "of the rows%s" % (shift, 100 * share, also), after)
        if shift < 10 * PLAYER_SPEED:
            self.fail("the view moved %d px in %.2f s: the player did not walk up, or the camera did "
                      "not follow" % (shift, held), after)
        if shift > most:
            self.fail("the view moved %d px in %.2f s, more than %d at %d px per frame of at least %d ms"
                      % (shift, held, most, PLAYER_SPEED, FRAME_MS), after)
        faults = self.hud_faults(after)
        bad, tested = sprite_mismatch(after, self.images.player_up, *PLAYER_ON_SCREEN)
        if bad > SPRITE_SLACK * tested:
            faults.append("player 1 is not standing at %s facing up" % (PLAYER_ON_SCREEN,))
        if faults:
            self.fail("; ".join(faults), after)
        self.passed("the ground moved down %d px (the key was down at most %.2f s), %.0f%% of the rows "
                    "agreeing; player 1 stays at %s facing up; the HUD stays"
                    % (shift, held, 100 * share, PLAYER_ON_SCREEN), path)
        return after

    def play_windowed(self):
        box = self.answer_question("Escape", "No")
        self.show_window(box, fullscreen=False)

        self.step('the cursor follows relative mouse motion; a click on "1 Player" opens the '
                  "character screen")
        for dx, dy in ((-90, 30), (-80, -10)):
            self.move_cursor(dx, dy)
            self.expect_menu("main menu", self.cursor, "cursor-%d-%d" % self.cursor)
        if not inside(self.cursor, BUTTON[1]):
            raise AssertionError("the test's own path misses button 1")
        self.click_and_expect("the character screen", self.menu_probe("character screen", self.cursor),
                              "character-screen")

        self.step("picking the first character starts the level, with the HUD where it belongs")
        self.move_onto(3)
        self.expect_menu("character screen", self.cursor, "over-first-character")
        self.click_and_expect("the level", self.level_probe(), "level")

        after = self.walk_up()

        self.step('Escape pauses; "Resume" goes on with the same game')
        self.server.hold_key("Escape")
        self.expect_menu("pause screen", self.cursor, "pause")
        self.move_onto(4)
        self.expect_menu("pause screen", self.cursor, "over-resume")

        def same_game():
            picture = self.view()
            changed = compare(picture, after, [box_at(PLAYER_ON_SCREEN)])
            if changed.fraction() > SCREEN_SLACK:
                return False, "the level is not as it was left: %s" % changed, picture
            return True, "the level is back as it was left (%s)" % changed, picture

        self.click_and_expect("the level as it was left", same_game, "resumed")

        self.step('Escape pauses again; "Main menu" returns to the main menu')
        self.server.hold_key("Escape")
        self.expect_menu("pause screen", self.cursor, "pause-again")
        self.move_onto(5)
        self.expect_menu("pause screen", self.cursor, "over-main-menu")
        self.click_and_expect("the main menu", self.menu_probe("main menu", self.cursor),
                              "main-menu-again")

        self.quit_from_main_menu()

    def play_fullscreen(self):
        box = self.answer_question("Return", "Yes")
        self.show_window(box, fullscreen=True)
        self.step("the cursor follows the mouse in picture pixels over the scaled screen")
        self.move_onto(5)
        self.expect_menu("main menu", self.cursor, "cursor-%d-%d" % self.cursor)
        self.quit_from_main_menu()


CHECKS = """What each step checks (screenshots run<N>-<step>-<what>.png):
  run1, answered No:
    01 question       a box titled "Tavorrin" comes before any game window; Escape answers No
    02 main-menu      one 640x480 window "Tavorrin" at the screen's corner shows menu/main.png
                      (3 per channel of tolerance) with the cursor drawn at (320, 240)
    03 cursor-*       relative mouse motion moves the drawn cursor pixel for pixel; holding the
                      button changes nothing; its release on "1 Player" shows charselection.png
    04 level          the release on the first character starts the level: player 1 at (224, 352)
                      facing up, portrait at (32, 32), health bar 101 and energy bar 51 columns
                      long, no cursor
    05 walked         W held 1 s: the ground moves down by the walk and no more than 2 px per frame
                      of 15 ms allows; player 1 stays in place facing up; the HUD stays
    06 pause/resumed  Escape shows pause.png; "Resume" brings back the level as it was left
    07 main-menu      Escape again, then "Main menu" shows main.png
    08 over-quit      Quit: exit status 0 within 2 s; log.txt is there and empty; nothing printed
  run2, answered Yes:
    01 question       Return answers Yes
    02 main-menu      the window covers the whole 1024x768 screen, main.png scaled onto all of it
    03 cursor-*       motion counts in picture pixels: 1.6 screen pixels make one
    04 over-quit      Quit: exit status 0 within 2 s; log.txt is there and empty; nothing printed"""


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    binary = os.path.abspath(argv[1])
    if len(argv) == 3:
        out_dir = os.path.abspath(argv[2])
    else:
        out_dir = os.path.join(os.path.dirname(binary), "e2e")
    project = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    resources = os.path.join(project, "resources")
    if not os.access(binary, os.X_OK):
        print("FAIL: no game binary at %s" % binary, file=sys.stderr)
        return 1
    shutil.rmtree(out_dir, ignore_errors=True)
    os.makedirs(out_dir)
    print("End-to-end test of %s; screenshots go to %s" % (binary, out_dir), flush=True)

    # Ended from outside: still take the game and the server down.
    def ended(signum, frame):
        raise SystemExit(128 + signum)

    signal.signal(signal.SIGTERM, ended)
    signal.signal(signal.SIGHUP, ended)

    server = XServer(SCREEN[0], SCREEN[1], out_dir)
    runs = []
    try:
        images = Images(resources)
        server.start()
        for name, play in (("run1", Run.play_windowed), ("run2", Run.play_fullscreen)):
            run = Run(name, binary, resources, server, out_dir, images)
            runs.append(run)
            run.start()
            play(run)
            run.stop()
    except StepFailed as e:
        print("FAIL: %s" % e, file=sys.stderr)
        print("Screenshots and the game's output: %s" % out_dir, file=sys.stderr)
        return 1
    except (XError, OSError, subprocess.SubprocessError) as e:
        print("FAIL: the X session broke down: %s (see %s)" % (e, out_dir), file=sys.stderr)
        return 1
    finally:
        for run in runs:
            run.stop()
        server.stop()
    print(CHECKS)
    print("End-to-end test passed; screenshots are in %s" % out_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
