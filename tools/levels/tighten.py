"""Sets the balls or seconds of each level in assets/levels/curve.txt to what
the level proof used plus a margin (balls: a third more, at least 6;
seconds: three times the autoplayer's pace plus 15, at least a minute), so the limit bites a careless player without touching how the
proof plays: the autoplayer's choices never look at what is left, and its
star was already scored when the goal was met. Reads build/levels-proof/."""
import glob, os, re, sys

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.join(here, "..", "..")
results = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "levels-proof")
curve = os.path.join(root, "assets", "levels", "curve.txt")

used = {}
for path in glob.glob(os.path.join(results, "level*.txt")):
    name, kind, shots, stars, margin, score, dialog = open(path).read().split()
    m = re.match(r"level(\d+)\.json", name)
    if m and dialog == "201" and int(stars) >= 1 and int(margin) >= 0:
        used[int(m.group(1))] = int(margin)

out = []
for line in open(curve).read().rstrip("\n").split("\n"):
    body, hashmark, note = line.partition("#")
    f = body.split()
    if not f or not f[0].isdigit() or int(f[0]) not in used or f[1] == "speed":
        out.append(line)
        continue
    limit = int(f[5])
    spent = limit - used[int(f[0])]
    if f[1] in ("sprite", "rescue"):
        tight = spent + max(6, round(spent / 3))
    else:
        # The autoplayer shoots the moment a ball rests; a player aims for a
        # couple of seconds, so the clock gets three times its pace.
        tight = max(60, 3 * spent + 15)
    f[5] = str(min(limit, tight))
    text = f"{f[0]:<4}{f[1]:<7}{f[2]:<8}{f[3]:<3}{f[4]:<2}{f[5]:<4}" + " ".join(f[6:])
    out.append(text + ("  #" + note if hashmark and note.strip() else ""))
open(curve, "w").write("\n".join(out) + "\n")
