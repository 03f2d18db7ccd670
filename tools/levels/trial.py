"""Proves draft curve lines side by side before one goes into the curve.

    tools/levels/trial.py BUILD_DIR "74 sprite funnel 12 3 200 anchors=4" ...

Each line (the curve's format) becomes a level file in a folder of its own,
which the level proof plays through FEATHERPOP_LEVEL_TRIAL_DIR; the drafts run
in parallel and each prints the proof's result: kind, shots, stars, what was
left, score and the end dialog (201 is the win)."""
import os, subprocess, sys, tempfile
from concurrent.futures import ThreadPoolExecutor
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from author import dump
from curve import KINDS, build

def prove(build_dir, line):
    f = line.split()
    number, kind, shape, rows, colours, limit = f[:6]
    opts = dict(kv.split("=", 1) for kv in f[6:])
    entry = (int(number), KINDS[kind], shape, int(rows), int(colours), int(limit), opts)
    folder = tempfile.mkdtemp(prefix=f"level{number}-")
    name = f"level{number}.json"
    dump(os.path.join(folder, name), build(*entry))
    env = dict(os.environ, FEATHERPOP_LEVEL_TRIAL_DIR=folder)
    subprocess.run([os.path.join(build_dir, "tests", "featherpop_level_tests"),
                    f"--gtest_filter=EveryLevel/LevelProof.theAutoplayerWinsItWithAStar/level{number}"],
                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    result = os.path.join(folder, name + ".txt")
    return open(result).read().strip() if os.path.exists(result) else "no result"

if __name__ == "__main__":
    build_dir, lines = sys.argv[1], sys.argv[2:]
    with ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        for line, result in zip(lines, pool.map(lambda l: prove(build_dir, l), lines)):
            print(f"{line:<60} -> {result}")
