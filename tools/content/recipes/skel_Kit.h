#pragma once

// Building our skeletons (docs/skeleton.md) in code: draw each part's
// picture with cairo, hang the parts in a hierarchy, key the animations, and
// write spine/NAME.png + spine/NAME.atlas + spine/NAME.json in one go.
//
// Every picture is drawn around an anchor: the pixel of the picture that
// sits on its part's origin (a wing's shoulder, a foot's heel). Parts then
// rotate and scale about the point an animator expects, and swapping a
// part's picture (eyes open / shut) keeps it in place as long as the
// alternatives share their size and anchor. write() refuses a swap that
// would jump, and anything the engine's reader would refuse.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "Canvas.h"
#include "Recipe.h"

namespace skel {

using content::Canvas;
using content::Rgba;

// How a value moves from one key to the next.
struct Curve {
    enum class Kind { Linear, Stepped, EaseIn, EaseOut, EaseInOut, Bezier };
    Kind kind = Kind::Linear;
    double p[4] = {0, 0, 1, 1};
    constexpr Curve() = default;
    constexpr explicit Curve(Kind k) : kind(k) {}
    constexpr Curve(double x1, double y1, double x2, double y2) : kind(Kind::Bezier), p{x1, y1, x2, y2} {}
};
inline constexpr Curve kLinear{};
inline constexpr Curve kStep{Curve::Kind::Stepped};
inline constexpr Curve kIn{Curve::Kind::EaseIn};
inline constexpr Curve kOut{Curve::Kind::EaseOut};
inline constexpr Curve kInOut{Curve::Kind::EaseInOut};
// Arrives a little past the target and settles: things that pop in.
inline constexpr Curve kBackOut{0.34, 1.56, 0.64, 1.0};
// Pulls back a little before leaving.
inline constexpr Curve kBackIn{0.36, 0.0, 0.66, -0.56};
inline constexpr Curve kSine{0.37, 0.0, 0.63, 1.0};

struct Key {
    double t = 0;
    double v[4] = {0, 0, 0, 0};
    Curve curve;
    std::optional<std::string> region;  // image keys; empty hides
};

enum class Channel { Translate, Rotate, Scale, Color, Image };

class Timeline {
public:
    explicit Timeline(Channel c) : channel_(c) {}
    Channel channel() const { return channel_; }
    std::vector<Key>& keys() { return keys_; }
    const std::vector<Key>& keys() const { return keys_; }

protected:
    Key& push(double t, Curve c) {
        keys_.push_back(Key{});
        keys_.back().t = t;
        keys_.back().curve = c;
        return keys_.back();
    }

private:
    Channel channel_;
    std::vector<Key> keys_;
};

// translate (x, y added to the setup position) and scale (x, y multiplying it).
class PairKeys : public Timeline {
public:
    using Timeline::Timeline;
    PairKeys& k(double t, double x, double y, Curve c = kLinear) {
        Key& key = push(t, c);
        key.v[0] = x;
        key.v[1] = y;
        return *this;
    }
    // Same value on both axes (scale).
    PairKeys& k(double t, double s, Curve c = kLinear) { return k(t, s, s, c); }
};

class AngleKeys : public Timeline {
public:
    AngleKeys() : Timeline(Channel::Rotate) {}
    AngleKeys& k(double t, double degreesCcw, Curve c = kLinear) {
        push(t, c).v[0] = degreesCcw;
        return *this;
    }
};

class ColorKeys : public Timeline {
public:
    ColorKeys() : Timeline(Channel::Color) {}
    ColorKeys& k(double t, Rgba rgba, Curve c = kLinear) {
        Key& key = push(t, c);
        key.v[0] = rgba.r;
        key.v[1] = rgba.g;
        key.v[2] = rgba.b;
        key.v[3] = rgba.a;
        return *this;
    }
    // White tint (the picture as drawn) at this alpha.
    ColorKeys& a(double t, double alpha, Curve c = kLinear) { return k(t, Rgba{1, 1, 1, alpha}, c); }
};

class ImageKeys : public Timeline {
public:
    ImageKeys() : Timeline(Channel::Image) {}
    // nullptr hides the part's picture.
    ImageKeys& k(double t, const char* region) {
        Key& key = push(t, kLinear);
        if (region) key.region = std::string(region);
        return *this;
    }
    ImageKeys& k(double t, const std::string& region) { return k(t, region.c_str()); }
};

class Anim {
public:
    Anim(std::string name, double duration) : name_(std::move(name)), duration_(duration) {}
    const std::string& name() const { return name_; }
    double duration() const { return duration_; }

    // Asking twice for the same part and channel appends to one timeline;
    // keys may be added in any order (they are sorted, stably, on writing).
    PairKeys& translate(const std::string& part) { return get<PairKeys>(part, Channel::Translate); }
    PairKeys& scale(const std::string& part) { return get<PairKeys>(part, Channel::Scale); }
    AngleKeys& rotate(const std::string& part) { return get<AngleKeys>(part, Channel::Rotate); }
    ColorKeys& color(const std::string& part) { return get<ColorKeys>(part, Channel::Color); }
    ImageKeys& image(const std::string& part) { return get<ImageKeys>(part, Channel::Image); }

    struct Entry {
        std::string part;
        std::unique_ptr<Timeline> timeline;
    };
    const std::vector<Entry>& entries() const { return entries_; }

private:
    template <class T>
    T& get(const std::string& part, Channel c) {
        for (auto& e : entries_)
            if (e.part == part && e.timeline->channel() == c) return static_cast<T&>(*e.timeline);
        if constexpr (std::is_same_v<T, PairKeys>)
            entries_.push_back({part, std::make_unique<PairKeys>(c)});
        else
            entries_.push_back({part, std::make_unique<T>()});
        return static_cast<T&>(*entries_.back().timeline);
    }

    std::string name_;
    double duration_;
    std::vector<Entry> entries_;
};

struct Part {
    std::string name, parent;
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // Picture: shown region (empty: none until a key says otherwise) and the
    // region whose anchor places the picture (defaults to the shown one).
    std::string region, placedBy;
    bool hasImage = false;
    int order = 0;
    double imgRotation = 0, imgScaleX = 1, imgScaleY = 1;
    double imgDx = 0, imgDy = 0;  // extra shift of the picture, y up
    Rgba color{1, 1, 1, 1};

    Part& at(double px, double py) {
        x = px, y = py;
        return *this;
    }
    Part& rot(double deg) {
        rotation = deg;
        return *this;
    }
    Part& scl(double sx, double sy) {
        scaleX = sx, scaleY = sy;
        return *this;
    }
    Part& scl(double s) { return scl(s, s); }
    // Shows region, drawn at this order (lower first).
    Part& img(const std::string& r, int drawOrder) {
        region = r, hasImage = true, order = drawOrder;
        return *this;
    }
    // No picture at setup; placed as region would be, for keys to show later.
    Part& hiddenImg(const std::string& r, int drawOrder) {
        placedBy = r, hasImage = true, order = drawOrder;
        return *this;
    }
    Part& imgRot(double deg) {
        imgRotation = deg;
        return *this;
    }
    Part& imgScl(double sx, double sy) {
        imgScaleX = sx, imgScaleY = sy;
        return *this;
    }
    Part& imgShift(double dx, double dy) {
        imgDx = dx, imgDy = dy;
        return *this;
    }
    Part& tint(Rgba c) {
        color = c;
        return *this;
    }
};

class Skeleton {
public:
    explicit Skeleton(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // A picture of w x h pixels; (ax, ay), in its pixels from the top left,
    // is its anchor. draw() is called with the cairo origin moved to the
    // anchor (y still down, as cairo draws).
    void region(const std::string& name, int w, int h, double ax, double ay,
                const std::function<void(Canvas&)>& draw);
    // Anchored at the centre.
    void region(const std::string& name, int w, int h, const std::function<void(Canvas&)>& draw) {
        region(name, w, h, w / 2.0, h / 2.0, draw);
    }
    bool hasRegion(const std::string& name) const;

    Part& part(const std::string& name, const std::string& parent = "");
    Anim& anim(const std::string& name, double duration);

    // Writes spine/NAME.png, .atlas and .json; false (and a line on stderr)
    // when something would not load or a picture swap would jump.
    bool write(const content::Context& c) const;

private:
    struct Region {
        std::string name;
        std::unique_ptr<Canvas> art;
        double ax, ay;
    };
    std::string name_;
    std::vector<Region> regions_;
    std::vector<std::unique_ptr<Part>> parts_;
    std::vector<std::unique_ptr<Anim>> anims_;

    const Region* findRegion(const std::string& name) const;
    bool fail(const std::string& why) const;
};

// The outputs a skeleton recipe promises.
std::vector<std::string> outputsOf(const std::string& name);

// Keys a value that repeats with a period that fits the animation a whole
// number of times (near `period`), so the animation loops seamlessly and
// still holds the value when it started when it ends.
void repeatPair(PairKeys& tl, double duration, double period,
                const std::vector<std::pair<double, double>>& values, Curve c = kInOut, double start = 0);
void repeatAngle(AngleKeys& tl, double duration, double period, const std::vector<double>& values,
                 Curve c = kInOut, double start = 0);

// A value that runs once per loop, linearly through points (phase 0..1, from
// phase 0 to phase 1), starting `offset` of the way through its run: staggered
// embers, orbiting sparks. At the wrap it jumps from the last point back to
// the first, so make that jump where it cannot be seen.
void cyclePair(PairKeys& tl, double duration, double offset,
               const std::vector<std::array<double, 3>>& points);
void cycleAlpha(ColorKeys& tl, double duration, double offset,
                const std::vector<std::array<double, 2>>& points);

}  // namespace skel
