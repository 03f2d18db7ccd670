"""Writes our level files from row drawings. A row is a line of tokens, 12 on
even lines and 11 on odd ones: R Y G B P K (colours 1-6), b (bird in a
bubble), $ (coin in a bubble), . (empty); '#' after a colour ices it, '~'
fogs it."""
import json, sys
CODES = {"R": 1, "Y": 2, "G": 3, "B": 4, "P": 5, "K": 6, "b": 7, "$": 8}

def cells(rows):
    out = []
    for line, row in enumerate(rows):
        toks = row.split()
        want = 12 if line % 2 == 0 else 11
        assert len(toks) == want, f"line {line}: {len(toks)} cells, want {want}: {row}"
        for lst, t in enumerate(toks):
            if t == ".": continue
            add = 1 if t.endswith("#") else 2 if t.endswith("~") else 0
            out.append({"type": CODES[t[0]], "addtype": add, "line": line, "list": lst})
    return out

def level(kind, balls, seconds, rows, shoot):
    stage = {"leixingtype": kind, "qiushu": balls, "shijian": seconds, "map": cells(rows)}
    if shoot: stage["shootball"] = shoot
    return {"level": [stage]}

def dump(path, lvl):
    # One cell per line: easy to read in a diff, easy to edit by hand.
    st = lvl["level"][0]
    lines = ['{', '  "level": [', '    {']
    lines.append(f'      "leixingtype": {st["leixingtype"]},')
    lines.append(f'      "qiushu": {st["qiushu"]},')
    lines.append(f'      "shijian": {st["shijian"]},')
    if "shootball" in st:
        lines.append('      "shootball": [' + ", ".join(str(x) for x in st["shootball"]) + '],')
    lines.append('      "map": [')
    m = st["map"]
    for i, c in enumerate(m):
        lines.append(f'        {{"type": {c["type"]}, "addtype": {c["addtype"]}, "line": {c["line"]}, "list": {c["list"]}}}' + ("," if i + 1 < len(m) else ""))
    lines += ['      ]', '    }', '  ]', '}']
    open(path, "w").write("\n".join(lines) + "\n")
    json.load(open(path))
