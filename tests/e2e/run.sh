#!/usr/bin/env bash
# The end-to-end test: the game binary on a private X server (Xvfb), worked
# with real mouse motion, clicks and keys, checked on screenshots.
# Usage: tests/e2e/run.sh [GAME_BINARY] [SCREENSHOT_DIR]
# GAME_BINARY defaults to build/tavorrin; the screenshots go to e2e/ beside it.
# Needs Debian's xvfb, xauth, xdotool, imagemagick and x11-utils, and xfonts-base:
# SDL's question box on X draws with its fonts.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=${1:-$here/../../build/tavorrin}

for tool in Xvfb xauth xdotool import xwininfo xdpyinfo; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "Missing $tool: run scripts/deps.sh xvfb xauth xdotool imagemagick x11-utils xfonts-base python3" >&2
        exit 1
    fi
done
python=/usr/bin/python3
[ -x "$python" ] || python=python3

"$python" -B "$here/pictures_check.py"
"$python" -B "$here/xsession_check.py"
# Every step has its own time limit; this one only guards the whole.
exec timeout --kill-after=10 300 "$python" -B "$here/play_test.py" "$binary" "${@:2}"
