#!/usr/bin/env python3
"""Remakes the sounds and music in content/: all of them, or those of the named programs."""
import importlib
import sys

PROGRAMS = ("effects", "ambience", "music")

if __name__ == "__main__":
    sys.dont_write_bytecode = True
    for name in sys.argv[1:] or PROGRAMS:
        print(name)
        importlib.import_module(name).build()
