#include "game/data/Tools.h"

#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/platform/Clock.h"

namespace Tools {

long long getNowTimeMill() {
    return static_cast<long long>(quill::Director::getInstance()->getClock()->nowMillis());
}

int getNowTimeSec() {
    return static_cast<int>(quill::Director::getInstance()->getClock()->nowSeconds());
}

std::tm* getNowTimeTm() {
    static std::tm now;
    now = quill::Director::getInstance()->getClock()->localTime();
    return &now;
}

int scaleRandom(long r, int min, int max) {
    // Double keeps r / 2^31 below 1 for every draw; in float the top draws
    // round up to exactly 1 and would return max itself.
    double span = static_cast<double>(max) - static_cast<double>(min);
    return static_cast<int>(min + static_cast<long long>(static_cast<double>(r) / 2147483648.0 * span));
}

int getRandomNumber(int min, int max) {
    return scaleRandom(lrand48(), min, max);
}

bool isCollsion(int px, int py, int x, int y, int w, int h) {
    // In 64 bits so a rectangle near INT_MAX cannot wrap around.
    long long right = static_cast<long long>(x) + w, top = static_cast<long long>(y) + h;
    return px >= x && px <= right && py >= y && py <= top;
}

}  // namespace Tools
