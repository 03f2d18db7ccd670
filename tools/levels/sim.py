"""Rough play-through of a level file by a greedy player, to check a level is
winnable and its star scores reachable. Physics is approximated by stepping a
ball of radius 10 at 1300 pt/s against board balls of radius 18."""
import json, math, random, sys

TOP = 730.0   # boardTop for an 800-high view
C = (240.0, 180.0)
STAR3 = [3000, 9000, 4000, 8000, 5000, 8000, 8500, 6000, 7000, 8500]

def cells_exist(line, lst):
    return 0 <= line <= 99 and 0 <= lst <= (11 if line % 2 == 0 else 10)

def pos(line, lst):
    x = 40 * lst + 20 if line % 2 == 0 else 40 * lst + 40
    return x, TOP - 20 - 34 * line

def nbrs(a, b):
    if a % 2 == 0:
        c = [(a-1,b-1),(a-1,b),(a,b-1),(a,b+1),(a+1,b-1),(a+1,b)]
    else:
        c = [(a-1,b),(a-1,b+1),(a,b-1),(a,b+1),(a+1,b),(a+1,b+1)]
    return [(x,y) for x,y in c if 0 <= x <= 99 and 0 <= y <= 11]

class Game:
    def __init__(self, level, index, seed, secs_per_shot=2.6, sloppy=0.0):
        self.sloppy = sloppy
        self.rng = random.Random(seed)
        st = level["level"][-1]
        self.kind, self.qiushu, self.time = st["leixingtype"], st["qiushu"], st["shijian"]
        self.board = {}
        for s in level["level"]:
            for c in s["map"]:
                t = c["type"] if 1 <= c["type"] <= 8 else 0
                self.board[(c["line"], c["list"])] = [t, c["addtype"]]
        self.launch = [x for s in level["level"] for x in s.get("shootball", [])]
        self.sprites = {l for (ln, l) in self.board if ln == 0} if self.kind == 0 else set()
        self.birds0 = sum(1 for v in self.board.values() if v[0] == 7)
        self.rescued = 0; self.freed = 0
        self.score = 0; self.rage = 0; self.coins = 0
        self.star3 = STAR3[index] if index < len(STAR3) else 10000
        self.linemove = 0; self.update_linemove(True)
        self.launchCount = 0; self.remaining = self.qiushu
        self.secs = secs_per_shot; self.elapsed = 0.0
        self.loaded = None; self.ready = None
        self.deal(); self.loaded, self.ready = self.ready, None; self.deal()
        self.shots = 0; self.clears = 0

    def rows(self):
        return max((l for l, _ in self.board), default=-1) + 1

    def update_linemove(self, first=False):
        r = self.rows()
        if self.kind == 2:
            lm = r - 9
            if not first: lm = min(lm, self.linemove)
            self.linemove = lm
        else:
            self.linemove = max(0, r - 9)

    def can_deal(self):
        return self.kind in (1, 2, 4) or self.remaining > 0

    def deal(self):
        if self.ready is not None or not self.can_deal():
            return
        if self.launchCount < len(self.launch):
            t = self.launch[self.launchCount]
        else:
            cand = []
            for lst in range(12):
                for line in range(99, -1, -1):
                    b = self.board.get((line, lst))
                    if b and line >= self.linemove and b[0] <= 5 and b[0] >= 1:
                        cand.append(b[0]); break
            if self.shots == 0 or not cand: cand = cand or [1, 2, 3, 4, 5]
            if self.shots == 0: cand = [1, 2, 3, 4, 5]   # nothing is active before the first shot
            t = self.rng.choice(cand)
        self.ready = t
        if self.kind in (0, 3): self.remaining -= 1
        self.launchCount += 1

    # --- flight ---------------------------------------------------------------
    def fly(self, angle):
        off = 34 * self.linemove
        x, y = C
        vx, vy = math.cos(angle) * 8, math.sin(angle) * 8   # 8-point steps
        balls = [(k, pos(*k)) for k in self.board if k[0] >= self.linemove]
        for _ in range(400):
            x += vx; y += vy
            if x - 10 <= 0 and vx < 0: vx = -vx
            if x + 10 >= 480 and vx > 0: vx = -vx
            for k, (bx, by) in balls:
                if (bx - x) ** 2 + (by + off - y) ** 2 <= 28 * 28:
                    return self.snap_near(k, x, y - off)
            if y + 10 >= TOP:
                return self.snap_top(x, y - off)
        return None

    def snap_near(self, hit, x, y):
        best, bd = None, 1e9
        for c in nbrs(*hit):
            if cells_exist(*c) and c not in self.board:
                px, py = pos(*c); d = math.hypot(px - x, py - y)
                if d < bd: best, bd = c, d
        if best is None:
            a = hit[0]; bd = 1000
            for line in range(a - 5, a + 5):
                for lst in range(12):
                    if 0 <= line <= 99 and cells_exist(line, lst) and (line, lst) not in self.board:
                        px, py = pos(line, lst); d = int(math.hypot(px - x, py - y))
                        if d < bd: best, bd = (line, lst), d
        return best

    def snap_top(self, x, y):
        line = max(self.linemove, 0)
        best, bd = None, 1000
        for lst in range(12):
            if cells_exist(line, lst) and (line, lst) not in self.board:
                px, py = pos(line, lst); d = int(math.hypot(px - x, py - y))
                if d < bd: best, bd = (line, lst), d
        if best and line != 0 and not any(n in self.board for n in nbrs(*best)):
            return ("wasted",)
        return best

    # --- resolution -----------------------------------------------------------
    def resolve(self, cell, t, commit):
        board = {k: list(v) for k, v in self.board.items()}
        board[cell] = [t, 0]
        matchable = {k: True for k in board}
        # covers
        for n in nbrs(*cell):
            b = board.get(n)
            if not b: continue
            if b[1] == 1 and b[0] == t:
                stack, seen = [n], {n}
                while stack:
                    m = stack.pop(); board[m][1] = 0; matchable[m] = False
                    for q in nbrs(*m):
                        bq = board.get(q)
                        if bq and q not in seen and bq[0] == t and bq[1] == 1:
                            seen.add(q); stack.append(q)
            elif b[1] == 2:
                b[1] = 0
        cand = [n for n in nbrs(*cell) if n in board and board[n][0] == t] + [cell] + \
               [n for n in nbrs(*cell) if n in board and board[n][0] == 8]
        seen = set(cand); i = 0
        while i < len(cand):
            c = cand[i]; i += 1
            if not matchable[c]: continue
            ct, ca = board[c]
            for n in nbrs(*c):
                b = board.get(n)
                if b and b[0] == ct and b[1] >= ca and n not in seen and b[1] == 0 and matchable[n]:
                    seen.add(n); cand.append(n)
        group = [c for c in cand if board[c][1] == 0 and matchable[c]]
        burst = group if len(group) >= 3 else []
        for c in burst: del board[c]
        # link
        linked = set(k for k in board if k[0] == 0); stack = list(linked)
        while stack:
            m = stack.pop()
            for q in nbrs(*m):
                if q in board and q not in linked:
                    linked.add(q); stack.append(q)
        fallen = [k for k in board if k not in linked]
        res = dict(burst=burst, fallen=[(k, board[k][0]) for k in fallen])
        for k in fallen: del board[k]
        res["board"] = board
        return res

    def value(self, res, t, cell):
        v = 0.0
        nb = len(res["burst"]); nf = len(res["fallen"])
        if nb: v += nb + 1.6 * nf
        if self.kind == 0:
            v += 6 * sum(1 for c in res["burst"] if c[0] == 0 and c[1] in self.sprites)
        if self.kind == 3:
            v += 8 * sum(1 for k, ty in res["fallen"] if ty == 7)
        v += 2 * sum(1 for c in res["burst"] if c in self.board and self.board[c][0] == 8)
        if not nb:
            same = sum(1 for n in nbrs(*cell) if n in self.board and self.board[n][0] == t)
            v += 0.4 * same - 0.02 * (TOP - pos(*cell)[1]) / 34
        return v

    def turn(self):
        options = []
        for swap in (False, True):
            t = self.ready if swap else self.loaded
            if t is None: continue
            seen = {}
            for i in range(1, 180):
                ang = math.radians(10.5 + i * (159.0 / 180))
                cell = self.fly(ang)
                if cell is None or cell in seen: continue
                if cell == ("wasted",): continue
                res = self.resolve(cell, t, False)
                seen[cell] = 1
                options.append((self.value(res, t, cell) + self.rng.random() * 0.05, swap, cell, t, res))
        if not options:
            return False
        if self.rng.random() < self.sloppy:
            v, swap, cell, t, res = self.rng.choice(options)
        else:
            v, swap, cell, t, res = max(options, key=lambda o: o[0])
        if swap: self.loaded, self.ready = self.ready, self.loaded
        self.shots += 1; self.elapsed += self.secs
        self.loaded = None
        if res["burst"]:
            self.clears += 1
            per = 5 * self.rage + 5; self.rage = (self.rage + 1) % 5
            for c in res["burst"]:
                if self.board.get(c, [t])[0] == 8: self.coins += 1
                else: self.score += per
                if self.kind == 0 and c[0] == 0 and c[1] in self.sprites:
                    self.sprites.discard(c[1]); self.freed += 1
        else:
            self.rage = 0
        for k, ty in res["fallen"]:
            if ty == 7 and self.kind == 3: self.rescued += 1
            elif ty == 8: self.coins += 1
            else: self.score += 100
        self.board = res["board"]
        self.update_linemove()
        # next ball
        self.loaded, self.ready = self.ready, None
        self.deal()
        return True

    def won(self):
        if self.kind == 0: return self.freed > 5
        if self.kind in (1, 2): return not self.board
        if self.kind == 3: return self.rescued == self.birds0
        if self.kind == 4: return not self.board or self.elapsed >= self.time
    def lost(self):
        if self.kind in (0, 3): return self.loaded is None and self.ready is None and self.board
        if self.kind == 1: return self.elapsed >= self.time
        return False

    def play(self):
        while True:
            if self.won():
                fin = self.score
                if self.kind != 4: fin += 100 * len(self.board)
                if self.kind in (0, 3): fin += 100 * (max(self.remaining, 0) + 1 + (1 if self.loaded is not None and False else 0))
                if self.kind == 1: fin += 100 * (int(self.time - self.elapsed) + 1)
                return "won", self.shots, fin
            if self.lost() or self.shots > 300:
                return "lost", self.shots, self.score
            if not self.turn():
                return "stuck", self.shots, self.score

def stars(score, s3):
    return 3 if score >= s3 else 2 if score >= int(s3 * .6) else 1 if score >= int(s3 * .25) else 0

if __name__ == "__main__":
    path, index = sys.argv[1], int(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    secs = float(sys.argv[4]) if len(sys.argv) > 4 else 2.6
    sloppy = float(sys.argv[5]) if len(sys.argv) > 5 else 0.0
    lvl = json.load(open(path))
    out = []
    for seed in range(runs):
        g = Game(lvl, index, seed, secs, sloppy)
        r = g.play()
        out.append((r[0], r[1], r[2], stars(r[2], g.star3) if r[0] == "won" else 0, g.coins))
    wins = [o for o in out if o[0] == "won"]
    print(f"{path}: {len(wins)}/{runs} won; shots {sorted(o[1] for o in out)}; scores {sorted(o[2] for o in wins)}; "
          f"stars {[o[3] for o in wins]}; coins {sorted(o[4] for o in out)}; 3-star {STAR3[index] if index < 10 else 10000}")
    for o in out:
        if o[0] != "won": print("  ", o)
