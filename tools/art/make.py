#!/usr/bin/env python3
"""Remakes the pictures in content/Sprites and the fonts: all of them, or those of the named programs."""
import importlib
import sys

PROGRAMS = (
    "terrain",
    "trees",
    "distance",
    "citizens",
    "steeds",
    "rulers",
    "wildlife",
    "enemies",
    "portals",
    "fortifications",
    "houses",
    "machines",
    "shrines",
    "objects",
    "effects",
    "heraldry",
    "font",
    "interface",
    "paintings",
    "sky",
    "looks",
)

if __name__ == "__main__":
    sys.dont_write_bytecode = True
    for name in sys.argv[1:] or PROGRAMS:
        print(name)
        importlib.import_module(name).build()
