#!/usr/bin/python3
"""Writes everything under resources/: the level, the images and the sounds.

Usage: tools/generate_resources.py [OUTPUT_DIR] [--preview DIR] [--list-tiles]

OUTPUT_DIR defaults to the project's resources/. The output depends on nothing
but this code: running it twice gives byte-identical files. --preview also
writes a picture of the whole level into DIR; --list-tiles prints the tile
numbers. Needs Debian's python3-pil.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

try:
    from resgen import audio, level, menus, sprites, tiles  # noqa: E402
except ModuleNotFoundError as e:
    if e.name != "PIL":
        raise
    sys.exit("tools/generate_resources.py needs Debian's python3-pil: "
             "run scripts/deps.sh python3-pil")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output", nargs="?", default=os.path.join(root, "resources"))
    parser.add_argument("--preview", metavar="DIR")
    parser.add_argument("--list-tiles", action="store_true")
    parser.add_argument("--only", choices=("map", "images", "audio"))
    args = parser.parse_args()

    out = args.output
    for sub in ("map", "menu", "sprites", "audio", "icon"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)

    tile_list = tiles.build()
    numbers = {key: i + 1 for i, (key, _, _) in enumerate(tile_list)}
    by_number = {i + 1: img for i, (_, _, img) in enumerate(tile_list)}
    if args.list_tiles:
        for i, (key, desc, _) in enumerate(tile_list):
            print("%3d  %-18s %s" % (i + 1, key, desc))

    layers = level.build_layers(numbers)
    if args.only in (None, "map"):
        tiles.sheet(tile_list).save(os.path.join(out, "map", "tiles.png"))
        for name, values in zip(("basemap", "objectmap", "walkmap", "overmap"), layers):
            level.write_layer(os.path.join(out, "map", name + ".txt"), values)
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
        level.render(by_number, layers).save(os.path.join(args.preview, "level.png"))

    if args.only in (None, "images"):
        scene = level.render(by_number, layers)
        sprites.write_all(out)
        menus.write_all(out, scene)
    if args.only in (None, "audio"):
        audio.write_all(out)


if __name__ == "__main__":
    main()
