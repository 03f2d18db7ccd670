#!/usr/bin/env python3
"""Fails when a factory or a loader in a header can be called and its result
dropped without a word from the compiler.

A factory (`create*`, `make*`, `open*` handing back an object) yields null
when its set-up fails, and a loader (`load*`, `read*`, `parse*`) reports a
failure only through what it returns: a caller that drops either has missed
the failure. `[[nodiscard]]` makes the compiler say so, and this check keeps
new declarations from leaving it out.

A call whose result is truly optional (it logs its own failure, or fills a
cache that is read later) says so on its declaration's line or the line above
with a comment holding "may be dropped:" and the reason.

    scripts/check-nodiscard.py [ROOT]
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
LAYERS = ("engine", "game", "host", "tests/support")
# A declaration that starts a line: optional specifiers, a return type, then
# a factory or loader name and its opening parenthesis.
DECLARATION = re.compile(
    r"^\s*(?P<attrs>(\[\[[^\]]*\]\]\s*)*)(?P<specifiers>((static|virtual|inline|constexpr|explicit)\s+)*)"
    r"(?P<type>[A-Za-z_][\w:<>,\s\*&]*?)\s+[\*&]?(?P<name>(create|make|open|load|read|parse)([A-Z_]\w*)?)\s*\("
)


def offenders(root):
    for layer in LAYERS:
        for header in sorted((root / layer).rglob("*.h")):
            lines = header.read_text(encoding="utf-8").splitlines()
            for number, line in enumerate(lines, 1):
                m = DECLARATION.match(line)
                if not m or "nodiscard" in m.group("attrs"):
                    continue
                if "may be dropped:" in line or (number > 1 and "may be dropped:" in lines[number - 2]):
                    continue
                kind = m.group("type").strip()
                if kind in ("void", "return", "else", "delete", "new") or kind.endswith("void"):
                    continue
                yield f"{header.relative_to(root)}:{number}: {m.group('name')} returns {kind} without [[nodiscard]]"


def main():
    found = list(offenders(ROOT))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} factory or loader declaration(s) let a caller drop the result unnoticed")
        return 1
    print("every factory and loader is [[nodiscard]]")
    return 0


if __name__ == "__main__":
    sys.exit(main())
