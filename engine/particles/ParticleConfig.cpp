/*
 * Converts a particle effect's property list into a ParticleConfig, all or nothing. Values are
 * read over the defaults of a local config, range-checked together, and copied to the caller if
 * nothing failed. The reader keeps the first error and ignores later values, so fromPlist() can go
 * straight through the keys and test once at the end. It also notes the keys it was asked for,
 * which lets misspelt ones in the file be reported without rejecting it.
 */
#include "engine/particles/ParticleConfig.h"

#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/base/NumberCast.h"
#include "engine/platform/Log.h"
#include "engine/resources/PropertyList.h"

namespace quill {

namespace {

// A generous ceiling: a typo of 1e6 particles should fail loudly, not eat memory.
constexpr std::int64_t kMaxParticlesLimit = 20000;
// More cells than this on one axis would be frames of a few pixels.
constexpr float kMaxFrameCells = 64.f;
// Warming up is simulated in steps of a frame at 30 Hz when the system starts.
constexpr float kMaxWarmupSeconds = 60.f;

// Reads keys of one plist dict and remembers the first thing wrong with it.
class Reader {
public:
    explicit Reader(const PlistValue& root) : root_(root) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // A missing key leaves out as it was, which is how defaults survive; a bad value leaves it too
    // and records the error.
    void number(const char* key, float& out) {
        const PlistValue& v = take(key);
        if (v.isNone() || !ok()) return;
        double d = 0.0;
        if (!toNumber(v, d)) {
            fail(std::string("'") + key + "' is not a number");
            return;
        }
        // Checked before the cast, because converting a double beyond float's range is undefined.
        if (!fitsFloat(d)) {
            fail(std::string("'") + key + "' is out of range");
            return;
        }
        out = static_cast<float>(d);
    }

    void integer(const char* key, std::int64_t& out) {
        const PlistValue& v = take(key);
        if (v.isNone() || !ok()) return;
        double d = 0.0;
        // Going through double accepts 10, 10.0 and the string "10" alike, while 10.5 is refused.
        if (!toNumber(v, d) || d != std::floor(d)) {
            fail(std::string("'") + key + "' is not a whole number");
            return;
        }
        if (!fitsInt64(d)) {
            fail(std::string("'") + key + "' is out of range");
            return;
        }
        out = static_cast<std::int64_t>(d);
    }

    void vec2(const char* key, Vec2& out) {
        // numbers() may fill the first element before failing on the second, so it works on a copy
        // and out is never half updated.
        float xy[2] = {out.x, out.y};
        if (numbers(key, xy, 2)) out = {xy[0], xy[1]};
    }

    void colour(const char* key, ParticleConfig::Color& out) {
        // Starts from the present colour for the same reason as vec2(): a missing or bad array
        // leaves all four channels alone.
        float c[4] = {out.r, out.g, out.b, out.a};
        if (numbers(key, c, 4)) out = {c[0], c[1], c[2], c[3]};
    }

    void string(const char* key, std::string& out) {
        const PlistValue& v = take(key);
        if (v.isNone() || !ok()) return;
        if (v.type() != PlistValue::Type::String) {
            fail(std::string("'") + key + "' is not a string");
            return;
        }
        out = v.asString();
    }

    void boolean(const char* key, bool& out) {
        const PlistValue& v = take(key);
        if (v.isNone() || !ok()) return;
        if (v.type() == PlistValue::Type::Bool) {
            out = v.asBool();
        } else if (v.type() == PlistValue::Type::Integer && (v.asInt() == 0 || v.asInt() == 1)) {
            // The integers 0 and 1 stand in for booleans; 2 or a string is an error.
            out = v.asInt() == 1;
        } else {
            fail(std::string("'") + key + "' is not true or false");
        }
    }

    // Does not mark the key as asked for; the read that follows does.
    bool has(const char* key) const { return root_.has(key); }

    void fail(const std::string& what) {
        // The first failure is kept, and a non-empty error_ is also what makes the remaining reads
        // skip their work.
        if (error_.empty()) error_ = what;
    }

    // Keys present in the file that nothing asked for.
    std::string unknownKeys() const {
        std::string out;
        for (const auto& [key, value] : root_.asDict()) {
            if (seen_.count(key)) continue;
            if (!out.empty()) out += ", ";
            out += key;
        }
        return out;
    }

private:
    const PlistValue& take(const char* key) {
        // Recorded even when the key is missing, so the set holds what the loader understands, not
        // what the file contains.
        seen_.insert(key);
        return root_[key];
    }

    // Strings holding a number are accepted, as elsewhere in our plists;
    // booleans, containers and words are not.
    static bool toNumber(const PlistValue& v, double& out) {
        switch (v.type()) {
            case PlistValue::Type::Integer:
            case PlistValue::Type::Real:
                out = v.asDouble();
                return std::isfinite(out);
            case PlistValue::Type::String: {
                std::string s = v.asString();
                char* end = nullptr;
                out = std::strtod(s.c_str(), &end);
                // The whole string must be used up: "12px" stops at the p, an empty string never
                // advances end, and "inf" parses but is not finite.
                return end != s.c_str() && *end == '\0' && std::isfinite(out);
            }
            default:
                return false;
        }
    }

    bool numbers(const char* key, float* out, std::size_t n) {
        const PlistValue& v = take(key);
        if (v.isNone() || !ok()) return false;
        const PlistValue::Array& a = v.asArray();
        if (!v.isArray() || a.size() != n) {
            fail(std::string("'") + key + "' is not an array of " + std::to_string(n) + " numbers");
            return false;
        }
        // Elements follow the same rules as single numbers, so an array may mix numbers with
        // numeric strings.
        for (std::size_t i = 0; i < n; ++i) {
            double d = 0.0;
            if (!toNumber(a[i], d)) {
                fail(std::string("'") + key + "' is not an array of " + std::to_string(n) + " numbers");
                return false;
            }
            out[i] = static_cast<float>(d);
        }
        return true;
    }

    // A reference, not a copy: the dict must outlive the reader.
    const PlistValue& root_;
    std::set<std::string> seen_;
    std::string error_;
};

// Accepts 1, 4 or 64, but not 0, 2.5 or 65.
bool wholeCellCount(float n) {
    return n >= 1.f && n <= kMaxFrameCells && n == std::floor(n);
}

}  // namespace

bool ParticleConfig::fromPlist(const PlistValue& root, const std::string& source, ParticleConfig& out) {
    if (!root.isDict()) {
        log("particles: %s: the top level is not a dict", source.c_str());
        return false;
    }
    ParticleConfig c;
    Reader r(root);

    // Held in 64 bits until the limit has been checked, so a huge value is reported instead of
    // being cut down to fit an int.
    std::int64_t maxParticles = c.maxParticles;
    r.integer("maxParticles", maxParticles);
    r.number("duration", c.duration);
    r.number("life", c.life);
    r.number("lifeVariance", c.lifeVariance);
    // Without an explicit rate the emitter keeps itself full: one particle
    // replaces each one that dies.
    bool haveRate = r.has("emissionRate");
    r.number("emissionRate", c.emissionRate);
    r.number("speed", c.speed);
    r.number("speedVariance", c.speedVariance);
    r.number("angle", c.angle);
    r.number("angleVariance", c.angleVariance);
    r.vec2("gravity", c.gravity);
    r.number("radialAccel", c.radialAccel);
    r.number("radialAccelVariance", c.radialAccelVariance);
    r.number("tangentialAccel", c.tangentialAccel);
    r.number("tangentialAccelVariance", c.tangentialAccelVariance);
    r.number("startSize", c.startSize);
    r.number("startSizeVariance", c.startSizeVariance);
    r.number("endSize", c.endSize);
    r.number("endSizeVariance", c.endSizeVariance);
    r.colour("startColor", c.startColor);
    r.colour("startColorVariance", c.startColorVariance);
    // A missing end colour or spin means "no change over the life".
    c.endColor = c.startColor;
    // Must follow the reading of startColor, whose value it falls back to.
    r.colour("endColor", c.endColor);
    r.colour("endColorVariance", c.endColorVariance);
    r.number("startSpin", c.startSpin);
    r.number("startSpinVariance", c.startSpinVariance);
    // Relies on startSpin having been read: a startSpin of 90 with no endSpin gives 90 at both
    // ends.
    c.endSpin = c.startSpin;
    r.number("endSpin", c.endSpin);
    r.number("endSpinVariance", c.endSpinVariance);
    r.vec2("positionVariance", c.positionVariance);
    r.string("texture", c.texture);
    // Read as floats to share vec2(), then required to be whole below; the default is a single
    // frame covering the texture.
    Vec2 frames{1.f, 1.f};
    r.vec2("frames", frames);
    r.number("warmup", c.warmup);
    r.boolean("additive", c.additive);
    std::string positionType = "free";
    r.string("positionType", positionType);

    // Ranges are tested after all reads have succeeded, and the chain reports one problem at a
    // time. Missing keys are tested too, through their defaults.
    if (r.ok()) {
        if (maxParticles < 1 || maxParticles > kMaxParticlesLimit)
            r.fail("'maxParticles' must be 1.." + std::to_string(kMaxParticlesLimit));
        else if (c.life < 0.f)
            r.fail("'life' must not be negative");
        else if (c.emissionRate < 0.f)
            r.fail("'emissionRate' must not be negative");
        else if (c.startSize < 0.f)
            r.fail("'startSize' must not be negative");
        else if (c.endSize < 0.f && c.endSize != kSameAsStart)
            r.fail("'endSize' must not be negative (or -1 for the start size)");
        else if (!wholeCellCount(frames.x) || !wholeCellCount(frames.y))
            r.fail("'frames' must be two whole numbers 1.." + std::to_string(int(kMaxFrameCells)));
        else if (c.warmup < 0.f || c.warmup > kMaxWarmupSeconds)
            r.fail("'warmup' must be 0.." + std::to_string(int(kMaxWarmupSeconds)) + " seconds");
        else if (positionType != "free" && positionType != "relative")
            r.fail("'positionType' must be free or relative, not " + positionType);
    }
    if (!r.ok()) {
        log("particles: %s: %s", source.c_str(), r.error().c_str());
        return false;
    }

    // The checks above make these casts exact: the count is at most 20000 and the frame numbers
    // are whole.
    c.maxParticles = static_cast<int>(maxParticles);
    c.frameColumns = static_cast<int>(frames.x);
    c.frameRows = static_cast<int>(frames.y);
    c.positionType = positionType == "relative" ? PositionType::Relative : PositionType::Free;
    // 100 particles living 2 seconds give 50 per second. A life of 0 gives a rate of 0 instead of
    // a division by zero.
    if (!haveRate) c.emissionRate = c.life > 0.f ? static_cast<float>(c.maxParticles) / c.life : 0.f;

    std::string unknown = r.unknownKeys();
    // Unknown keys are a warning, so the config still loads.
    if (!unknown.empty()) log("particles: %s: ignoring unknown keys: %s", source.c_str(), unknown.c_str());

    // Assigned last, so a failed load leaves the caller's config untouched.
    out = c;
    return true;
}

}  // namespace quill
