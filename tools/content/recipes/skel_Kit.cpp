/*
 * Gathers named pictures, parts and animations in memory, then writes them as one packed PNG page,
 * a text atlas and a JSON skeleton. The calls that add things only fill lists; packing, checking
 * and output all happen in write(), which opens no file until every check has passed. Parts and
 * keys refer to pictures by name, and those names are resolved there, so a part can be described
 * before its picture is drawn. The repeat and cycle helpers at the end fill timelines with keys
 * that loop, and they rely on write() sorting keys stably by time.
 */
#include "skel_Kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace skel {

namespace {

using ojson = nlohmann::ordered_json;

constexpr int kPadding = 2;  // keeps filtering from bleeding a neighbour in
// Limit for both sides: the page width stops doubling here, and a greater height makes write()
// fail.
constexpr int kMaxPage = 2048;

// Three decimals are far below a pixel and keep the files readable.
double tidy(double v) {
    double r = std::round(v * 1000.0) / 1000.0;
    // For example, -0.0004 rounds to -0.0, which compares equal to 0.0 and is replaced by the
    // positive zero.
    return r == 0.0 ? 0.0 : r;  // no "-0"
}

// Colour channels are held to 0..1 here, while positions, scales and curve points go through
// tidy() alone and keep values beyond that range.
double unit(double v) {
    return std::clamp(tidy(v), 0.0, 1.0);
}

// Linear comes back as null, and write() then leaves the "curve" entry out, so a key without one
// is linear. Bezier points are not clamped, because an overshooting curve such as kBackOut needs
// its 1.56.
ojson curveJson(const Curve& c) {
    switch (c.kind) {
        case Curve::Kind::Linear:
            return nullptr;
        case Curve::Kind::Stepped:
            return "stepped";
        case Curve::Kind::EaseIn:
            return "easeIn";
        case Curve::Kind::EaseOut:
            return "easeOut";
        case Curve::Kind::EaseInOut:
            return "easeInOut";
        case Curve::Kind::Bezier:
            return ojson::array({tidy(c.p[0]), tidy(c.p[1]), tidy(c.p[2]), tidy(c.p[3])});
    }
    return nullptr;
}

// These strings become the JSON entry names under each animated part, so changing one changes the
// file format.
const char* channelName(Channel c) {
    switch (c) {
        case Channel::Translate:
            return "translate";
        case Channel::Rotate:
            return "rotate";
        case Channel::Scale:
            return "scale";
        case Channel::Color:
            return "color";
        case Channel::Image:
            return "image";
    }
    return "?";
}

struct Placed {
    double x, y;  // picture centre in the part's space, y up
};

// Where a picture's centre goes so that its anchor lands on the part origin
// after the picture's own scale and rotation.
Placed placeFor(double w, double h, double ax, double ay, const Part& p) {
    // Take a 40 x 20 picture with its anchor at (10, 5), unscaled. The anchor lies at (-10, 5)
    // from the centre, so with no rotation the centre goes to (10, -5). Turned by 90 degrees the
    // anchor moves to (-5, -10) and the centre goes to (5, 10). The vertical term is reversed
    // because pixels count down while part space counts up.
    double lx = (ax - w / 2.0) * p.imgScaleX, ly = (h / 2.0 - ay) * p.imgScaleY;  // anchor from centre, y up
    double rad = p.imgRotation * M_PI / 180.0;
    double rx = lx * std::cos(rad) - ly * std::sin(rad), ry = lx * std::sin(rad) + ly * std::cos(rad);
    return {-rx + p.imgDx, -ry + p.imgDy};
}

}  // namespace

void Skeleton::region(const std::string& name, int w, int h, double ax, double ay,
                      const std::function<void(Canvas&)>& draw) {
    auto art = std::make_unique<Canvas>(w, h);
    cairo_save(art->cr());
    // From here (0, 0) is the anchor, so draw() uses negative coordinates for whatever lies left
    // of it or above it.
    cairo_translate(art->cr(), ax, ay);
    cairo_set_line_join(art->cr(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(art->cr(), CAIRO_LINE_CAP_ROUND);
    draw(*art);
    cairo_restore(art->cr());
    for (auto& r : regions_)
        if (r.name == name) {
            std::fprintf(stderr, "contentgen: %s: region %s drawn twice; keeping the last\n", name_.c_str(),
                         name.c_str());
            r.art = std::move(art);
            // The anchor is replaced together with the picture, since it is measured in that
            // picture's own pixels. The entry keeps its place in the list.
            r.ax = ax, r.ay = ay;
            return;
        }
    regions_.push_back({name, std::move(art), ax, ay});
}

bool Skeleton::hasRegion(const std::string& name) const {
    return findRegion(name) != nullptr;
}

// The pointer refers into the vector itself, so adding another region can invalidate it. write()
// may hold such pointers because it adds none.
const Skeleton::Region* Skeleton::findRegion(const std::string& name) const {
    for (auto& r : regions_)
        if (r.name == name) return &r;
    return nullptr;
}

// An existing part is returned as it stands and the parent argument is then ignored. Parts are
// held by pointer, so a returned reference stays valid while more are added.
Part& Skeleton::part(const std::string& name, const std::string& parent) {
    for (auto& p : parts_)
        if (p->name == name) return *p;
    parts_.push_back(std::make_unique<Part>());
    parts_.back()->name = name;
    parts_.back()->parent = parent;
    return *parts_.back();
}

// As with part(), a second request returns the first animation, and its original duration stays in
// force.
Anim& Skeleton::anim(const std::string& name, double duration) {
    for (auto& a : anims_)
        if (a->name() == name) return *a;
    anims_.push_back(std::make_unique<Anim>(name, duration));
    return *anims_.back();
}

// The result is always false, so a caller can report and leave in one statement.
bool Skeleton::fail(const std::string& why) const {
    std::fprintf(stderr, "contentgen: skeleton %s: %s\n", name_.c_str(), why.c_str());
    return false;
}

bool Skeleton::write(const content::Context& c) const {
    if (regions_.empty() || parts_.empty()) return fail("no pictures or no parts");

    // --- the page: shelves, tallest pictures first ---
    std::vector<const Region*> order;
    long area = 0;
    int widest = 0;
    for (auto& r : regions_) {
        order.push_back(&r);
        // Each picture is counted with one strip of padding on two sides, the same space it takes
        // up on a shelf.
        area += long(r.art->width() + kPadding) * (r.art->height() + kPadding);
        widest = std::max(widest, r.art->width() + 2 * kPadding);
    }
    // Descending height lets the first picture on a shelf set its height, which wastes little
    // space. The stable sort keeps equal heights in the order they were drawn, so the layout is
    // repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [](const Region* a, const Region* b) { return a->art->height() > b->art->height(); });
    // The width doubles until a square page would hold the area plus a quarter for waste, and the
    // widest picture fits. An area of 20000 asks for 25000 pixels: 128 x 128 gives 16384, so the
    // width becomes 256.
    int pageW = 128;
    while (pageW < kMaxPage && (long(pageW) * pageW < area * 5 / 4 || pageW < widest)) pageW *= 2;
    std::map<std::string, std::pair<int, int>> at;
    int x = kPadding, y = kPadding, shelf = 0;
    for (auto* r : order) {
        // On a page 128 wide, pictures 60 wide start at 2 and 64. The second ends at 126 with its
        // padding and fits; a third would start at 126, so it opens a new shelf.
        if (x + r->art->width() + kPadding > pageW) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        at[r->name] = {x, y};
        x += r->art->width() + kPadding;
        shelf = std::max(shelf, r->art->height());
    }
    // The last shelf has not been added to y yet, so its height is counted here. The height is not
    // rounded up to a power of two.
    int pageH = y + shelf + kPadding;
    if (pageH > kMaxPage) return fail("pictures do not fit one page");

    // --- checks the reader would make, plus picture swaps that would jump ---
    std::set<std::string> partNames;
    // part() never adds a name twice, but the name is a public field and can be changed through
    // the returned reference.
    for (auto& p : parts_) {
        if (!partNames.insert(p->name).second) return fail("part " + p->name + " twice");
    }
    // This needs a second pass: with all names collected first, a part may be listed before its
    // parent.
    for (auto& p : parts_) {
        if (!p->parent.empty() && !partNames.count(p->parent))
            return fail("part " + p->name + " hangs from missing " + p->parent);
        if (!p->region.empty() && !findRegion(p->region))
            return fail("part " + p->name + ": no region " + p->region);
    }
    // The lookup result is used without a test, so callers must have confirmed that the region
    // exists.
    auto placedOf = [&](const Part& p, const std::string& regionName) {
        const Region* r = findRegion(regionName);
        return placeFor(r->art->width(), r->art->height(), r->ax, r->ay, p);
    };
    std::map<std::string, Placed> placement;
    for (auto& p : parts_) {
        // placedBy wins over the shown region. A part with neither gets no placement yet; its
        // first image key supplies one further down.
        std::string by = !p->placedBy.empty() ? p->placedBy : p->region;
        if (by.empty()) continue;
        if (!findRegion(by)) return fail("part " + p->name + ": no region " + by);
        placement[p->name] = placedOf(*p, by);
    }
    auto partNamed = [&](const std::string& n) -> const Part* {
        for (auto& p : parts_)
            if (p->name == n) return p.get();
        return nullptr;
    };
    for (auto& a : anims_) {
        // Written as a negated comparison so that a NaN duration is refused as well as zero and
        // negative ones.
        if (!(a->duration() > 0)) return fail("animation " + a->name() + " has no length");
        for (auto& e : a->entries()) {
            const Part* p = partNamed(e.part);
            if (!p) return fail("animation " + a->name() + " keys missing part " + e.part);
            for (auto& k : e.timeline->keys()) {
                // The small allowance absorbs rounding in key times that were computed rather than
                // typed.
                if (k.t < 0 || k.t > a->duration() + 1e-9)
                    return fail("animation " + a->name() + ": key at " + std::to_string(k.t) + " outside it");
                if (e.timeline->channel() != Channel::Image || !k.region) continue;
                if (!findRegion(*k.region))
                    return fail("animation " + a->name() + ": no region " + *k.region);
                if (!p->hasImage) return fail("part " + p->name + " shows pictures but has no image entry");
                // Without a placement the key is compared with itself and passes, then the emplace
                // below records it as the reference for all later keys, in other animations too.
                // Where a placement exists, that emplace changes nothing.
                Placed want = placement.count(p->name) ? placement[p->name] : placedOf(*p, *k.region);
                Placed got = placedOf(*p, *k.region);
                // Just over half a pixel is allowed, because centres are taken at half the size:
                // pictures 40 and 41 wide with the same anchor differ by 0.5 and pass, while 40
                // and 42 differ by 1 and are refused.
                if (std::fabs(want.x - got.x) > 0.51 || std::fabs(want.y - got.y) > 0.51)
                    return fail("animation " + a->name() + ": region " + *k.region + " would jump on part " +
                                p->name + " (give the alternatives one size and anchor)");
                placement.emplace(p->name, got);
            }
        }
    }

    // --- page and atlas ---
    Canvas page(pageW, pageH);
    for (auto* r : order) {
        cairo_set_source_surface(page.cr(), r->art->surface(), at[r->name].first, at[r->name].second);
        cairo_paint(page.cr());
    }
    if (!page.savePng(c.out("spine/" + name_ + ".png"))) return fail("cannot write the page");
    {
        std::ofstream atlas(c.out("spine/" + name_ + ".atlas"));
        atlas << "# " << name_ << ": drawn by the content generator\n";
        atlas << "page: " << name_ << ".png\n";
        // Lines follow the order in which regions were added, not the packing order; the four
        // numbers are left, top, width and height in page pixels.
        for (auto& r : regions_)
            atlas << "region " << r.name << ' ' << at[r.name].first << ' ' << at[r.name].second << ' '
                  << r.art->width() << ' ' << r.art->height() << '\n';
        if (!atlas) return fail("cannot write the atlas");
    }

    // --- skeleton ---
    ojson root;
    root["format"] = 1;
    ojson parts = ojson::array();
    for (auto& p : parts_) {
        ojson j;
        j["name"] = p->name;
        if (!p->parent.empty()) j["parent"] = p->parent;
        // Values equal to their defaults are left out, so whatever reads the file must assume the
        // same defaults as Part. The test uses the unrounded value: 0.0001 is still written, as
        // 0.0.
        if (p->x != 0) j["x"] = tidy(p->x);
        if (p->y != 0) j["y"] = tidy(p->y);
        if (p->rotation != 0) j["rotation"] = tidy(p->rotation);
        if (p->scaleX != 1) j["scaleX"] = tidy(p->scaleX);
        if (p->scaleY != 1) j["scaleY"] = tidy(p->scaleY);
        if (p->hasImage) {
            ojson im;
            // A hidden picture gets an explicit null here, yet keeps its position and order so
            // that a later key can show it in place.
            im["region"] = p->region.empty() ? ojson(nullptr) : ojson(p->region);
            if (placement.count(p->name)) {
                im["x"] = tidy(placement[p->name].x);
                im["y"] = tidy(placement[p->name].y);
            }
            if (p->imgRotation != 0) im["rotation"] = tidy(p->imgRotation);
            if (p->imgScaleX != 1) im["scaleX"] = tidy(p->imgScaleX);
            if (p->imgScaleY != 1) im["scaleY"] = tidy(p->imgScaleY);
            im["order"] = p->order;
            const Rgba& col = p->color;
            if (col.r != 1 || col.g != 1 || col.b != 1 || col.a != 1)
                im["color"] = ojson::array({unit(col.r), unit(col.g), unit(col.b), unit(col.a)});
            j["image"] = im;
        }
        parts.push_back(j);
    }
    root["parts"] = parts;
    ojson anims = ojson::object();
    for (auto& a : anims_) {
        ojson aj;
        aj["duration"] = tidy(a->duration());
        ojson pj = ojson::object();
        for (auto& e : a->entries()) {
            std::vector<Key> keys = e.timeline->keys();
            // Stability matters: cycle() emits two keys at the same time for its jump, and they
            // must stay in the order last point, then first point.
            std::stable_sort(keys.begin(), keys.end(), [](const Key& l, const Key& r) { return l.t < r.t; });
            ojson kj = ojson::array();
            for (auto& k : keys) {
                ojson one;
                one["time"] = tidy(k.t);
                switch (e.timeline->channel()) {
                    case Channel::Translate:
                    case Channel::Scale:
                        one["x"] = tidy(k.v[0]);
                        one["y"] = tidy(k.v[1]);
                        break;
                    case Channel::Rotate:
                        one["angle"] = tidy(k.v[0]);
                        break;
                    case Channel::Color:
                        one["color"] = ojson::array({unit(k.v[0]), unit(k.v[1]), unit(k.v[2]), unit(k.v[3])});
                        break;
                    case Channel::Image:
                        one["region"] = k.region ? ojson(*k.region) : ojson(nullptr);
                        break;
                }
                ojson cj = curveJson(k.curve);
                // Image keys never carry a curve, as a picture name cannot be blended.
                if (!cj.is_null() && e.timeline->channel() != Channel::Image) one["curve"] = cj;
                kj.push_back(one);
            }
            // Anim keeps a single timeline per part and channel, so this assignment does not
            // overwrite earlier keys.
            pj[e.part][channelName(e.timeline->channel())] = kj;
        }
        aj["parts"] = pj;
        anims[a->name()] = aj;
    }
    root["animations"] = anims;
    std::ofstream json(c.out("spine/" + name_ + ".json"));
    json << root.dump(1) << '\n';
    if (!json) return fail("cannot write the skeleton");
    return true;
}

// These paths must match the ones write() opens, as recipes announce their outputs from this list.
std::vector<std::string> outputsOf(const std::string& name) {
    return {"spine/" + name + ".json", "spine/" + name + ".atlas", "spine/" + name + ".png"};
}

namespace {
// Rounds to the nearest whole number of cycles, with at least one: a duration of 2 and a period of
// 0.6 give 3.33, so 3 cycles of about 0.667 each.
int cyclesFor(double duration, double period) {
    return std::max(1, int(std::lround(duration / period)));
}
}  // namespace

// The values are spread evenly over each fitted period. With duration 2, period 0.9 and two
// values, two cycles of 1 fit, giving keys at 0, 0.5, 1 and 1.5, and a closing key at 2 that
// repeats the first value. The list must not be empty, and start must lie before duration.
void repeatPair(PairKeys& tl, double duration, double period,
                const std::vector<std::pair<double, double>>& values, Curve c, double start) {
    double span = duration - start;
    int n = cyclesFor(span, period);
    double p = span / n, step = p / double(values.size());
    for (int i = 0; i < n; ++i)
        for (std::size_t j = 0; j < values.size(); ++j)
            tl.k(start + i * p + j * step, values[j].first, values[j].second, c);
    tl.k(duration, values[0].first, values[0].second, c);
}

// Same timing as repeatPair(), with one angle per key; the list must not be empty here either.
void repeatAngle(AngleKeys& tl, double duration, double period, const std::vector<double>& values, Curve c,
                 double start) {
    double span = duration - start;
    int n = cyclesFor(span, period);
    double p = span / n, step = p / double(values.size());
    for (int i = 0; i < n; ++i)
        for (std::size_t j = 0; j < values.size(); ++j) tl.k(start + i * p + j * step, values[j], c);
    tl.k(duration, values[0], c);
}

namespace {
// Values (up to 3) at a phase, interpolating the points linearly.
template <std::size_t N>
std::array<double, N> at(const std::vector<std::array<double, N>>& pts, double phase) {
    // Points must be sorted by phase, which sits in slot 0. For points (0, 0), (0.2, 1) and (1,
    // 0), phase 0.6 falls in the second stretch with f = 0.5 and gives 0.5. The zero-span case
    // avoids a division by zero and takes the later point.
    for (std::size_t i = 1; i < pts.size(); ++i)
        if (phase <= pts[i][0]) {
            double span = pts[i][0] - pts[i - 1][0];
            double f = span > 0 ? (phase - pts[i - 1][0]) / span : 1.0;
            std::array<double, N> out{};
            for (std::size_t k = 1; k < N; ++k) out[k] = pts[i - 1][k] + (pts[i][k] - pts[i - 1][k]) * f;
            out[0] = phase;
            return out;
        }
    // A phase beyond the last point, or a list with a single point, holds the last value. The list
    // must not be empty.
    return pts.back();
}

// (time, point) keys of one loop: from the offset to the end of the run, the
// jump back, and on to the offset again.
template <std::size_t N, class Emit>
void cycle(double d, double offset, const std::vector<std::array<double, N>>& pts, Emit emit) {
    // Keeps only the fraction, so 1.25 becomes 0.25 and -0.25 becomes 0.75.
    offset -= std::floor(offset);
    emit(0.0, at(pts, offset));
    // With d = 2, offset 0.25 and points at 0, 0.5 and 1, this loop emits times 0.5 and 1.5. The
    // next loop emits the point at phase 0, also at 1.5, which makes the jump. The keys at 0 and 2
    // both hold the value at phase 0.25, so the loop closes.
    for (auto& p : pts)
        if (p[0] > offset) emit((p[0] - offset) * d, p);
    for (auto& p : pts)
        if (p[0] < offset || (p[0] == 0 && offset > 0)) emit((1 - offset + p[0]) * d, p);
    emit(d, at(pts, offset));
}
}  // namespace

// Each point is phase, x, y. The keys are linear, matching the interpolation used for the two end
// keys.
void cyclePair(PairKeys& tl, double duration, double offset,
               const std::vector<std::array<double, 3>>& points) {
    cycle<3>(duration, offset, points,
             [&](double t, const std::array<double, 3>& p) { tl.k(t, p[1], p[2]); });
}

// Each point is phase, alpha. The keys are written with a white tint, so they carry no colour of
// their own.
void cycleAlpha(ColorKeys& tl, double duration, double offset,
                const std::vector<std::array<double, 2>>& points) {
    cycle<2>(duration, offset, points, [&](double t, const std::array<double, 2>& p) { tl.a(t, p[1]); });
}

}  // namespace skel
