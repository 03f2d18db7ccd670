import sys, os
sys.path.insert(0, os.path.dirname(__file__))
from author import level, dump
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "chapterjson")
os.makedirs(OUT, exist_ok=True)

LEVELS = {}

# Level 1: three colours, sprites behind blocks of four on the top row.
LEVELS["level1.json"] = level(0, 22, 0, [
    "R R R R Y Y Y Y B B B B",
     "Y Y Y B B B R R R Y Y",
    "B B Y Y R R B B Y Y R R",
     "R Y Y R R B B Y Y B B",
    "R R B B Y Y R R B B Y Y",
], [2, 4, 1])

# Level 2: four birds caught under the board; each hangs from its own
# coloured stem, so freeing them is about cutting, not clearing.
LEVELS["level2.json"] = level(3, 45, 0, [
    "G G R R R Y Y B B B G G",
     "G R R Y Y Y B B G G G",
    "B B G G R R B B Y Y R R",
     "B G G R R Y Y B Y R R",
    "Y Y B B G G R R G G B B",
     "Y B B Y Y G R R B B Y",
    "R R G G . Y Y . R R G G",
     "R . G b b . b b . G .",
    ". . . b . . . . b . . .",
], [3, 1, 4])

# Level 3: against the clock. Clear everything; a few balls wear fog, which
# lifts as soon as a ball lands beside them.
LEVELS["level3.json"] = level(1, 0, 90, [
    "Y Y Y R R B B R R Y Y Y",
     "B B Y R~ B G B R Y B B",
    "G G B B Y G G Y B B G G",
     "R G B~ Y Y G Y Y B~ G R",
    "R R G G B R R B G G R R",
     "Y R G B B R B B G R Y",
    ". Y Y . . G G . . Y Y .",
], [2, 3, 4])

# Level 4: the board sinks whenever the player dawdles. Everything under the
# blue band hangs from it alone: pop the purple plug at the foot of the shaft
# in the middle, wait for a blue ball while keeping the board busy, and send
# it up the shaft to bring the whole mass down.
LEVELS["level4.json"] = level(2, 0, 0, [
    "R R Y Y G G R R Y Y G G",
     "G G R R Y Y G G R R Y",
    "B B B B B B B B B B B B",
     "R R Y Y G . G Y Y R R",
    "R Y Y G G . . R R Y Y R",
     "G G Y G G . R R G Y Y",
    "G R R Y Y . . R R Y G G",
     "R R Y Y G . G G R G R",
    "Y Y R G G . . G R R Y Y",
     "Y Y G G R P R R G Y G",
    "B Y Y R R P P R G G Y B",
], [5, 3, 1])

# Level 5: a minute to score as much as you can. Ice holds the middle
# together until a ball of its own colour lands beside it; coins ride along
# with any group they touch.
LEVELS["level5.json"] = level(4, 0, 60, [
    "Y Y Y G G G B B B R R R",
     "Y R R G B# B# B# G G B R",
    "R R $ $ B B# G# G G $ $ Y",
     "G G $ Y Y G# Y Y $ B B",
    "G B B Y R R B B R Y Y G",
     "B R# R# Y G R B G Y B# B#",
    "B Y Y G G $ $ R R G G Y",
     "Y B B G R $ R Y Y R R",
    "R R Y Y R# R# Y# Y# B B G G",
     "G G B $ $ G $ $ B R R",
    "Y G# G# B B G G Y Y R# R# B",
     "Y Y R R . B . G G Y Y",
], [2, 2, 3])

# The daily gold level: a minute among coin bubbles. Any group a coin touches
# takes the coin along, and coins that lose their hold are collected too.
# It is ten rows deep on purpose: the gold mode raises the board out of view
# first, and only a board taller than the view scrolls back down into it.
LEVELS["levelGold1.json"] = level(4, 0, 60, [
    "R R $ $ Y Y B B $ $ G G",
     "R $ G G Y B B R R $ G",
    "Y Y G $ $ R R $ $ B Y Y",
     "Y B B $ R G G $ B B Y",
    "$ $ R R G $ $ G Y Y $ $",
     "G R R Y $ $ $ Y B B G",
    "G $ $ Y Y B R R $ $ B G",
     "B B $ G G B R $ R R Y",
    "$ Y Y B $ $ $ $ G G R $",
     "R R G B B $ Y Y G $ $",
    "$ $ G R R Y Y B $ $ B B",
     "G G $ $ Y $ B $ R R Y",
], [1, 3, 2])

for name, lvl in LEVELS.items():
    dump(os.path.join(OUT, name), lvl)
