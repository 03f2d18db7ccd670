"""Writes the level proof's results (build/levels-proof/*.txt, one line per
level: file, kind, shots, stars, margin, score, end dialog) into
docs/levels.md, between the proof markers."""
import glob, os, re, sys

KINDS = ["sprites", "time", "speed", "rescue", "free"]
here = os.path.dirname(os.path.abspath(__file__))
root = os.path.join(here, "..", "..")
results = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "levels-proof")
doc = os.path.join(root, "docs", "levels.md")

def order(name):
    m = re.match(r"level(\d+)\.json", name)
    return int(m.group(1)) if m else 1000

rows = []
for path in glob.glob(os.path.join(results, "*.txt")):
    name, kind, shots, stars, margin, score, dialog = open(path).read().split()
    rows.append((order(name), name, KINDS[int(kind)], shots, stars, margin, score, dialog))
rows.sort()
lines = ["| Level | Kind | Shots | Stars | Left at the win | Score | Won |", "|---|---|---|---|---|---|---|"]
for _, name, kind, shots, stars, margin, score, dialog in rows:
    unit = {"sprites": " balls", "rescue": " balls", "time": " s", "free": " s"}.get(kind, "")
    left = "-" if int(margin) < 0 else margin + unit
    lines.append(f"| {name} | {kind} | {shots} | {stars} | {left} | {score} | {'yes' if dialog == '201' else 'NO'} |")
text = open(doc).read()
begin, end = "<!-- proof begin -->", "<!-- proof end -->"
table = begin + "\n" + "\n".join(lines) + "\n" + end
if begin in text:
    text = re.sub(re.escape(begin) + ".*?" + re.escape(end), lambda _: table, text, flags=re.S)
else:
    text += "\n" + table + "\n"
open(doc, "w").write(text)
