"""Turns the level curve (assets/levels/curve.txt) into level files.

One line per level:
    NUMBER KIND SHAPE ROWS COLOURS LIMIT [key=value ...]
KIND is sprite, time, speed, rescue or free (stage kinds 0 to 4); LIMIT is
the balls (sprite, rescue) or seconds (time, free; ignored for speed).
Keys: ice=N and fog=N (that many covered balls), coins=N, birds=N (bird
bubbles at the foot of the shape), word=ABC (the letters shape), run=N
(length of the colour runs), seed=N (another deal of colours and covers
than the level number gives), anchors=N (the top row cut down to N pairs
that hold everything else). Levels drawn by hand in levels.py are not
listed here."""
import os, random, sys
sys.path.insert(0, os.path.dirname(__file__))
from author import dump
from shapes import SHAPES, colour, hang

KINDS = {"sprite": 0, "time": 1, "speed": 2, "rescue": 3, "free": 4}

def parse(path):
    for raw in open(path):
        line = raw.split("#", 1)[0].split()
        if not line: continue
        number, kind, shape, rows, colours, limit = line[:6]
        opts = dict(kv.split("=", 1) for kv in line[6:])
        yield int(number), KINDS[kind], shape, int(rows), int(colours), int(limit), opts

def anchored(cells, pairs):
    """The top row cut down to that many pairs of balls, spread across it;
    everything else hangs from them, so cutting a pair drops a whole mass."""
    starts = [2 * round(i * 5 / max(pairs - 1, 1)) for i in range(pairs)]
    top = {(0, s + k) for s in starts for k in (0, 1)}
    return hang({c for c in cells if c[0] > 0} | top)

def build(number, kind, shape, rows, colours, limit, opts):
    # seed=N draws the colours and covers of another deal of the same design.
    seed = int(opts.get("seed", number))
    rng = random.Random(seed * 7919)
    cells = SHAPES[shape](rows, word=opts.get("word", "HI"))
    if "anchors" in opts:
        cells = anchored(cells, int(opts["anchors"]))
    board = colour(cells, colours, seed, int(opts.get("run", 3)))
    if "anchors" in opts:
        # Each anchor pair in one colour, so a single ball beside it cuts it.
        for (l, c) in cells:
            if l == 0 and c % 2 == 1: board[(l, c)] = board[(l, c - 1)]
    add = {cell: 0 for cell in board}
    # Covers and coins go below the top row, so the top row shows the goal.
    inner = sorted(c for c in board if c[0] > 0)
    for key, value in (("ice", 1), ("fog", 2)):
        for cell in rng.sample(inner, min(int(opts.get(key, 0)), len(inner))):
            add[cell] = value
    plain = [c for c in inner if add[c] == 0]
    for cell in rng.sample(plain, min(int(opts.get("coins", 0)), len(plain))):
        board[cell] = 8
    birds = int(opts.get("birds", 0))
    if birds:
        # The lowest balls of the shape, spread across it.
        low = sorted(board, key=lambda c: (-c[0], c[1]))
        chosen = []
        for cell in low:
            if len(chosen) == birds: break
            if all(abs(cell[1] - o[1]) > 2 or cell[0] != o[0] for o in chosen):
                chosen.append(cell)
        for cell in chosen:
            board[cell] = 7
            add[cell] = 0
    bottom = [board[c] for c in sorted(board, key=lambda c: (-c[0], c[1])) if 1 <= board[c] <= 5]
    stage = {
        "leixingtype": kind,
        "qiushu": limit if kind in (0, 3) else 0,
        "shijian": limit if kind in (1, 4) else 0,
        "shootball": bottom[:3],
        "map": [{"type": board[c], "addtype": add[c], "line": c[0], "list": c[1]} for c in sorted(board)],
    }
    return {"level": [stage]}

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.join(here, "..", "..")
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "levels", "curve.txt")
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "assets", "chapterjson")
    os.makedirs(out, exist_ok=True)
    for entry in parse(src):
        dump(os.path.join(out, f"level{entry[0]}.json"), build(*entry))
