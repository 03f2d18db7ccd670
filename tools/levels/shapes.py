"""Board shapes and colourings for the level curve (assets/levels/curve.txt).

A shape is a set of (line, list) cells; a colouring gives each cell a ball.
Every shape hangs from line 0: anything not reachable from the top row would
fall at the first shot, so shapes are built from the top down."""
import random

def width(line):
    return 12 if line % 2 == 0 else 11

def full(rows, **_):
    return {(l, c) for l in range(rows) for c in range(width(l))}

def funnel(rows, **_):
    # Wide at the top, narrowing to a spout two cells wide.
    out = set()
    for l in range(rows):
        cut = min(l * 5 // max(rows - 1, 1), 5)
        out |= {(l, c) for c in range(cut, width(l) - cut)}
    return out

def diamond(rows, **_):
    # A band along the top and a diamond hanging from its middle.
    out = {(l, c) for l in range(2) for c in range(width(l))}
    mid = rows // 2 + 1
    for l in range(2, rows):
        half = 1 + (l - 1 if l < mid else rows - l) * 5 // max(mid, 1)
        out |= {(l, c) for c in range(width(l)) if abs(c - (width(l) - 1) / 2) <= half}
    return out

def islands(rows, **_):
    # Three stems from the top row, each holding a round island.
    out = {(0, c) for c in range(12)}
    for centre in (2, 6, 10):
        for l in range(1, rows):
            if l < rows - 4:
                out |= {(l, c) for c in (centre - 1, centre) if 0 <= c < width(l)}
            else:
                out |= {(l, c) for c in range(centre - 2, centre + 2) if 0 <= c < width(l)}
    return out

def arch(rows, **_):
    # A thick band with two legs and a hanging keystone.
    out = {(l, c) for l in range(3) for c in range(width(l))}
    for l in range(3, rows):
        out |= {(l, c) for c in list(range(0, 3)) + list(range(width(l) - 3, width(l)))}
        if l < 5:
            out |= {(l, c) for c in (5, 6)}
    return out

def heart(rows, **_):
    pic = ["..RRR..RRR..",
           ".RRRRRRRRRR",
           "RRRRRRRRRRRR",
           "RRRRRRRRRRR",
           ".RRRRRRRRRR.",
           "..RRRRRRRR.",
           "...RRRRRR...",
           "....RRRR...",
           ".....RR.....",
           "....RR....."]
    out = {(0, c) for c in range(12)}
    for i, row in enumerate(pic[:rows - 1]):
        out |= {(i + 1, c) for c, ch in enumerate(row) if ch != "." and c < width(i + 1)}
    return out

def stripes(rows, **_):
    # Full rows with every third column left open below the top band.
    return {(l, c) for l in range(rows) for c in range(width(l)) if l < 2 or (c + l // 2) % 3 != 0}

def zigzag(rows, **_):
    out = {(l, c) for l in range(2) for c in range(width(l))}
    for l in range(2, rows):
        start = (l * 2) % 8
        out |= {(l, c) for c in range(width(l)) if start <= c < start + 5 or c < 2 and l < 4}
    # Keep every cell hanging: a cell joins only when the row above holds it.
    return hang(out)

def stems(rows, **_):
    # Three chains hanging from the top row, each a stem two balls wide
    # holding a blob, then another stem and blob below it. The chains never
    # touch, so cutting a stem drops everything under it.
    out = set()
    for centre in (2, 6, 10):
        for l in range(rows):
            blob = (l - 1) % 7 >= 3
            span = range(centre - 1, centre + 2) if blob else range(centre - 1, centre + 1)
            if l % 2 == 1:
                span = range(centre - 1, centre + 1) if blob else range(centre - 1, centre)
            out |= {(l, c) for c in span if 0 <= c < width(l)}
    return out

FONT = {
    "A": [".#.", "#.#", "###", "#.#", "#.#"], "B": ["##.", "#.#", "##.", "#.#", "##."],
    "C": [".##", "#..", "#..", "#..", ".##"], "F": ["###", "#..", "##.", "#..", "#.."],
    "H": ["#.#", "#.#", "###", "#.#", "#.#"], "I": ["###", ".#.", ".#.", ".#.", "###"],
    "L": ["#..", "#..", "#..", "#..", "###"], "N": ["#.#", "###", "###", "#.#", "#.#"],
    "O": ["###", "#.#", "#.#", "#.#", "###"], "P": ["##.", "#.#", "##.", "#..", "#.."],
    "S": [".##", "#..", ".#.", "..#", "##."], "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "U": ["#.#", "#.#", "#.#", "#.#", "###"], "W": ["#.#", "#.#", "###", "###", "#.#"],
    "Y": ["#.#", "#.#", ".#.", ".#.", ".#."], "X": ["#.#", "#.#", ".#.", "#.#", "#.#"],
}

def letters(rows, word="HI", **_):
    # The word drawn two rows per font row under a top band, letters four
    # cells apart, each font column one cell.
    out = {(0, c) for c in range(12)}
    for i, ch in enumerate(word[:3]):
        glyph = FONT[ch]
        for fr, row in enumerate(glyph):
            for fc, px in enumerate(row):
                if px != "#": continue
                for l in (1 + fr * 2, 2 + fr * 2):
                    c = i * 4 + fc
                    if l < rows and c < width(l): out.add((l, c))
    return hang(out)

def neighbours(a, b):
    if a % 2 == 0:
        near = [(a - 1, b - 1), (a - 1, b), (a, b - 1), (a, b + 1), (a + 1, b - 1), (a + 1, b)]
    else:
        near = [(a - 1, b), (a - 1, b + 1), (a, b - 1), (a, b + 1), (a + 1, b), (a + 1, b + 1)]
    return [(l, c) for l, c in near if 0 <= l < 100 and 0 <= c < width(l)]

def hang(cells):
    # Only what hangs from line 0 through the shape itself.
    keep = {c for c in cells if c[0] == 0}
    todo = list(keep)
    while todo:
        cell = todo.pop()
        for n in neighbours(*cell):
            if n in cells and n not in keep:
                keep.add(n)
                todo.append(n)
    return keep

SHAPES = {f.__name__: f for f in (full, funnel, diamond, islands, arch, heart, stripes, zigzag, letters, stems)}

def colour(cells, colours, seed, run=3):
    """Colours in runs along each row that shift a little from row to row, so
    groups of two and three touch across rows without being random noise."""
    rng = random.Random(seed)
    palette = list(range(1, 6))  # colour 6 is never dealt, so it could only ever fall
    rng.shuffle(palette)
    palette = palette[:colours]
    shift = [rng.randrange(run) for _ in range(100)]
    board = {}
    for (l, c) in sorted(cells):
        board[(l, c)] = palette[((c + shift[l]) // run + l // 2) % colours]
    return board
