#!/usr/bin/env python3
"""Fails when shipped code includes across the layers.

Dependencies point one way, host -> game -> engine, and the libraries under
the engine belong to the engine:
  - engine/ never includes game/ or host/;
  - game/ never includes host/, SDL or Chipmunk: it reaches them only through
    the engine's own headers;
  - only game/data/ includes sqlite3.h (the stage records database);
  - nothing that ships includes tests/.
The build's per-layer include roots already stop most of these at compile
time; SDL, Chipmunk and SQLite sit in the system include path, so only this
check sees them.

Prints one "file:line: rule" per offending include and exits 1; prints
nothing and exits 0 when every include keeps to the rules.

  check-layering.py [SOURCE_ROOT]     check a tree (default: this repository)
  check-layering.py --self-test       check the checker on a throw-away tree
"""

import os
import re
import sys
import tempfile

SHIPPED_LAYERS = ("engine", "game", "host")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def is_sdl(header):
    return header.startswith("SDL2/") or re.fullmatch(r"SDL(_\w+)?\.h", header) is not None


def is_chipmunk(header):
    return header.startswith("chipmunk/") or header == "chipmunk.h"


def under(header, folder):
    return header == folder or header.startswith(folder + "/")


# (applies to file, breaks the rule when the include matches, what the rule says)
RULES = (
    (lambda f: under(f, "engine"),
     lambda h: under(h, "game") or under(h, "host"),
     "engine/ never includes game/ or host/"),
    (lambda f: under(f, "game"),
     lambda h: under(h, "host"),
     "game/ never includes host/"),
    (lambda f: under(f, "game"),
     is_sdl,
     "game/ reaches SDL only through engine/ headers"),
    (lambda f: under(f, "game"),
     is_chipmunk,
     "game/ reaches Chipmunk only through engine/ headers"),
    (lambda f: not under(f, "game/data"),
     lambda h: h == "sqlite3.h",
     "only game/data/ includes sqlite3.h"),
    (lambda f: True,
     lambda h: under(h, "tests"),
     "shipped code never includes tests/"),
)


def includes(path):
    """(line number, header) of each #include outside block comments."""
    in_comment = False
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, start=1):
            if in_comment:
                end = line.find("*/")
                if end < 0:
                    continue
                line = line[end + 2:]
                in_comment = False
            start = line.find("/*")
            if start >= 0 and line.find("*/", start + 2) < 0:
                in_comment = True
                line = line[:start]
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(2).strip()


def shipped_sources(root):
    for layer in SHIPPED_LAYERS:
        for folder, _, files in os.walk(os.path.join(root, layer)):
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/"), path


def violations(root):
    found = []
    for relative, path in shipped_sources(root):
        for number, header in includes(path):
            for applies, breaks, rule in RULES:
                if applies(relative) and breaks(header):
                    found.append(f'{relative}:{number}: includes "{header}": {rule}')
    return found


def check(root):
    if not os.path.isfile(os.path.join(root, "engine", "CMakeLists.txt")):
        print(f"check-layering: {root} has no engine/; nothing would be checked", file=sys.stderr)
        return 1
    found = violations(root)
    for line in found:
        print(line)
    if found:
        print(f"check-layering: {len(found)} include(s) across the layers", file=sys.stderr)
    return 1 if found else 0


def self_test():
    """Each bad include must be caught, each good one left alone."""
    cases = (
        # file, include line, caught
        ("engine/scene/A.cpp", '#include "game/play/Ball.h"', True),
        ("engine/scene/A.h", '#  include "host/desktop/DesktopShell.h"', True),
        ("engine/render/A.cpp", "#include <SDL.h>", False),
        ("engine/physics/A.cpp", "#include <chipmunk/chipmunk.h>", False),
        ("engine/scene/A.cpp", '#include "engine/scene/Node.h"', False),
        ("game/play/A.cpp", "#include <SDL.h>", True),
        ("game/play/A.cpp", "#include <SDL_mixer.h>", True),
        ("game/play/A.cpp", "#include <SDL2/SDL_events.h>", True),
        ("game/play/A.cpp", '#include "chipmunk/chipmunk.h"', True),
        ("game/app/A.cpp", '#include "host/android/JniStrings.h"', True),
        ("game/app/A.cpp", '#include "engine/platform/HostCalls.h"', False),
        ("game/app/A.cpp", "#include <sqlite3.h>", True),
        ("game/data/A.cpp", "#include <sqlite3.h>", False),
        ("engine/base/A.cpp", "#include <sqlite3.h>", True),
        ("host/desktop/A.cpp", "#include <sqlite3.h>", True),
        ("host/desktop/A.cpp", "#include <SDL.h>", False),
        ("host/desktop/A.cpp", '#include "game/app/AppDelegate.h"', False),
        ("game/app/A.cpp", '#include "tests/support/Probe.h"', True),
        ("game/app/A.cpp", '// #include "host/desktop/DesktopShell.h"', False),
        ("game/app/A.cpp", '/*\n#include "host/desktop/DesktopShell.h"\n*/', False),
    )
    failures = 0
    for file, text, caught in cases:
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "engine"))
            open(os.path.join(root, "engine", "CMakeLists.txt"), "w").close()
            path = os.path.join(root, file)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write("#pragma once\n" + text + "\n")
            found = violations(root)
            if bool(found) != caught or (found and not found[0].startswith(file + ":2: ")):
                failures += 1
                print(f"self-test: {file} with {text!r}: expected {'a' if caught else 'no'} violation, "
                      f"got {found}")
    return 1 if failures else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    return check(os.path.abspath(root))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
