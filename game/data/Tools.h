#pragma once

#include <ctime>

// Time, random numbers and hit tests shared by the record and the screens.
// Time is read from the director's clock, so tests with a fixed clock repeat.
namespace Tools {

// Milliseconds since the epoch.
long long getNowTimeMill();
// Whole seconds since the epoch.
int getNowTimeSec();
// Local broken-down time for now (tm_yday 0..365, tm_mon 0..11, ...). Points
// at one shared buffer that the next call overwrites; main thread only.
std::tm* getNowTimeTm();

// A uniform value in [min, max) from lrand48(), for min < max.
// Callers reseed (srand48) where they want a fresh sequence.
int getRandomNumber(int min, int max);
// The mapping getRandomNumber uses: a draw r in [0, 2^31) onto [min, max).
int scaleRandom(long r, int min, int max);

// Is the point (px, py) inside the rectangle at (x, y) of size w x h? Edges
// count as inside.
bool isCollsion(int px, int py, int x, int y, int w, int h);

}  // namespace Tools
