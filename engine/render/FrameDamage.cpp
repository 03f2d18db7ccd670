#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <utility>

namespace quill {

namespace {
// Each rectangle costs a clip, a clear and a walk over the frame's items, so
// a handful is plenty; past that the closest ones are joined.
constexpr std::size_t kMaxRects = 8;
// Drawing two rectangles separately saves nothing over drawing their union
// when the union is hardly larger than both together.
constexpr long long kMergeSlack = 48 * 48;
// With this share of the target damaged, one full redraw is no dearer.
constexpr double kWholeShare = 0.6;

// The pixels joining two rectangles would draw that neither covers.
long long growth(const PixelBox& a, const PixelBox& b) {
    PixelBox both{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    return a.unitedWith(b).area() - a.area() - b.area() + both.area();
}

void addMerged(std::vector<PixelBox>& rects, PixelBox box) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            if (growth(rects[i], box) <= kMergeSlack) {
                box = rects[i].unitedWith(box);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    rects.push_back(box);
}

// Joins each rectangle with the one it grows least with, halving the count
// in one pass: scattered sparks can leave hundreds of small boxes.
void joinInPairs(std::vector<PixelBox>& rects) {
    std::vector<bool> used(rects.size(), false);
    std::vector<PixelBox> joined;
    for (std::size_t a = 0; a < rects.size(); ++a) {
        if (used[a]) continue;
        used[a] = true;
        std::size_t best = a;
        long long bestGrowth = 0;
        for (std::size_t b = a + 1; b < rects.size(); ++b) {
            if (used[b]) continue;
            long long g = growth(rects[a], rects[b]);
            if (best == a || g < bestGrowth) {
                best = b;
                bestGrowth = g;
            }
        }
        used[best] = true;
        addMerged(joined, rects[a].unitedWith(rects[best]));
    }
    rects = std::move(joined);
}

void joinClosest(std::vector<PixelBox>& rects) {
    while (rects.size() > 4 * kMaxRects) joinInPairs(rects);
    while (rects.size() > kMaxRects) {
        std::size_t bestA = 0, bestB = 1;
        long long best = growth(rects[0], rects[1]);
        for (std::size_t a = 0; a < rects.size(); ++a)
            for (std::size_t b = a + 1; b < rects.size(); ++b) {
                long long g = growth(rects[a], rects[b]);
                if (g < best) {
                    best = g;
                    bestA = a;
                    bestB = b;
                }
            }
        PixelBox joined = rects[bestA].unitedWith(rects[bestB]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestB));
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestA));
        addMerged(rects, joined);
    }
}
}  // namespace

PixelBox PixelBox::unitedWith(const PixelBox& o) const {
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox PixelBox::clippedTo(int width, int height) const {
    return {std::max(x0, 0), std::max(y0, 0), std::min(x1, width), std::min(y1, height)};
}

std::vector<PixelBox> damageBetween(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& now,
                                    int width, int height) {
    // The last frame's items sorted by hash (then place), so each hash's
    // places are a run; how far matching got in each run is kept at the
    // run's start. Kept between calls: a frame then allocates nothing here.
    thread_local std::vector<std::pair<std::uint64_t, int>> places;
    thread_local std::vector<int> progress;
    thread_local std::vector<char> kept;
    places.clear();
    for (std::size_t i = 0; i < before.size(); ++i) places.emplace_back(before[i].hash, static_cast<int>(i));
    std::sort(places.begin(), places.end());
    progress.assign(places.size(), 0);
    kept.assign(before.size(), 0);

    std::vector<PixelBox> rects;
    auto damage = [&](const PixelBox& box) {
        PixelBox inside = box.clippedTo(width, height);
        if (!inside.isEmpty()) addMerged(rects, inside);
    };
    int cursor = 0;
    for (const DrawnItem& item : now) {
        auto run =
            std::lower_bound(places.begin(), places.end(), std::pair<std::uint64_t, int>{item.hash, -1});
        if (run != places.end() && run->first == item.hash) {
            const std::size_t start = static_cast<std::size_t>(run - places.begin());
            std::size_t k = start + static_cast<std::size_t>(progress[start]);
            while (k < places.size() && places[k].first == item.hash && places[k].second < cursor) ++k;
            if (k < places.size() && places[k].first == item.hash) {
                kept[static_cast<std::size_t>(places[k].second)] = 1;
                cursor = places[k].second + 1;
                progress[start] = static_cast<int>(k - start + 1);
                continue;
            }
            progress[start] = static_cast<int>(k - start);
        }
        damage(item.box);
    }
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!kept[i]) damage(before[i].box);

    return mergedDamage(rects, width, height);
}

std::vector<PixelBox> mergedDamage(const std::vector<PixelBox>& rects, int width, int height) {
    std::vector<PixelBox> merged;
    for (const PixelBox& r : rects) {
        PixelBox inside = r.clippedTo(width, height);
        if (!inside.isEmpty()) addMerged(merged, inside);
    }
    joinClosest(merged);
    long long total = 0;
    for (const PixelBox& r : merged) total += r.area();
    if (static_cast<double>(total) >= kWholeShare * static_cast<double>(width) * height)
        return {PixelBox{0, 0, width, height}};
    return merged;
}

}  // namespace quill
