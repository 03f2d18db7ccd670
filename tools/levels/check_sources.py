"""Fails when a committed level file is not what its source makes: writes
every level from levels.py and curve.txt into a temporary folder and compares
it with assets/chapterjson/."""
import filecmp, os, subprocess, sys, tempfile

here = os.path.dirname(os.path.abspath(__file__))
committed = os.path.join(here, "..", "..", "assets", "chapterjson")
with tempfile.TemporaryDirectory() as out:
    subprocess.run([sys.executable, os.path.join(here, "levels.py"), out], check=True)
    subprocess.run([sys.executable, os.path.join(here, "curve.py"),
                    os.path.join(here, "..", "..", "assets", "levels", "curve.txt"), out], check=True)
    made = sorted(os.listdir(out))
    have = sorted(f for f in os.listdir(committed) if f.endswith(".json"))
    bad = [f for f in made if f not in have or not filecmp.cmp(os.path.join(out, f), os.path.join(committed, f), False)]
    bad += [f for f in have if f not in made]
    if len(made) != 103: bad.append(f"{len(made)} level files made, not 103")
    for f in bad: print("level source and file differ:", f)
    sys.exit(1 if bad else 0)
