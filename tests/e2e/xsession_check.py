#!/usr/bin/env python3
"""Checks that XServer.start goes on to the next display when the first one
does not answer, as when another run takes it at the same moment. Stand-ins
for Xvfb, xauth and xdpyinfo make that happen on every run, without X."""

import os
import sys
import tempfile

from checks import Checks
from xsession import XServer

# Exits at once the first time (its display was taken), then serves.
FAKE_XVFB = """#!/bin/sh
if [ ! -e "$FAKE_X_DIR/taken" ]; then
    : > "$FAKE_X_DIR/taken"
    exit 1
fi
echo "$1" >> "$FAKE_X_DIR/served"
exec sleep 60
"""
# As the real one: fails on a cookie file that is not there.
FAKE_XAUTH = """#!/bin/sh
[ -f "$3" ] || { echo "no cookie file $3" >&2; exit 1; }
echo "$5 $3" >> "$FAKE_X_DIR/cookies"
"""
# Answers only on a display that a stand-in Xvfb serves.
FAKE_XDPYINFO = """#!/bin/sh
grep -qxF "$DISPLAY" "$FAKE_X_DIR/served" 2>/dev/null
"""


def main():
    checks = Checks("X session")
    expect = checks.expect

    with tempfile.TemporaryDirectory(prefix="tavorrin-xsession-") as fake_dir:
        for name, text in (("Xvfb", FAKE_XVFB), ("xauth", FAKE_XAUTH), ("xdpyinfo", FAKE_XDPYINFO)):
            path = os.path.join(fake_dir, name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o755)
        os.environ["FAKE_X_DIR"] = fake_dir
        os.environ["PATH"] = fake_dir + os.pathsep + os.environ["PATH"]

        server = XServer(64, 48, fake_dir)
        try:
            server.start(timeout=10.0)
        except Exception as e:  # a retry without its cookie file, for one
            checks.fail("the retry after a display that did not answer failed: %r" % e)
        else:
            with open(os.path.join(fake_dir, "cookies")) as f:
                tried = [line.split() for line in f]
            displays = [display for display, _ in tried]
            expect(len(tried) == 2 and displays[1] == server.display,
                   "tried %s, serving %s: not the next display after the first"
                   % (displays, server.display))
            expect(not os.path.exists(tried[0][1]), "the failed attempt leaves its cookie file")
            expect(server.authfile == tried[-1][1] and os.path.isfile(server.authfile),
                   "the serving display has no cookie file of its own")
            expect(server.env.get("XAUTHORITY") == server.authfile,
                   "the session does not use the serving display's cookie file")
            authfile = server.authfile
            server.stop()
            expect(not os.path.exists(authfile), "stop leaves the cookie file behind")
        finally:
            server.stop()

    return checks.report("X session start goes on to the next display after one that does not answer")


if __name__ == "__main__":
    sys.exit(main())
