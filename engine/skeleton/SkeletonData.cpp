/*
 * Reads a skeleton's JSON into parts, a draw order and clips. load fetches the text; parse reads
 * the parts in file order, sorts them so that parents come first, renumbers parent links and draw
 * order to the new indices, and then reads the animations against those indices. The read helpers
 * carry the path of the value they look at, and the first bad value throws with that path; parse
 * catches it, logs one line and returns null, so a caller gets a whole skeleton or none.
 */
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numeric>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace quill {

namespace {

// The largest skeleton is a few megabytes of JSON.
constexpr std::size_t kMaxSkeletonBytes = 16u << 20;

using json = nlohmann::json;

// The first thing wrong with a file, with where it is: reading stops there.
// Thrown and caught inside parse() only.
struct BadSkeleton {
    std::string what;
};

// noreturn lets callers carry on as if their check had held, and lets readChannel end in this call
// without returning a value.
[[noreturn]] void bad(const std::string& path, const std::string& what) {
    throw BadSkeleton{path + ": " + what};
}

// Beyond this a value is a generator bug, and floats lose the frame anyway.
constexpr double kMaxMagnitude = 1e7;

// An absent key gives the fallback, but null or a string is an error. The range is tested on the
// double, before it is narrowed: 1e7 itself passes, 10000001 does not.
float readNumber(const json& obj, const char* key, float fallback, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    std::string where = path + "." + key;
    if (!it->is_number()) bad(where, std::string("expected a number, found ") + it->type_name());
    double d = it->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kMaxMagnitude) bad(where, "number out of range");
    return static_cast<float>(d);
}

int readInteger(const json& obj, const char* key, int fallback, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    std::string where = path + "." + key;
    // The JSON library types a number by how it is written, so 3 passes and 3.0 is refused as a
    // float.
    if (!it->is_number_integer())
        bad(where, std::string("expected a whole number, found ") + it->type_name());
    std::int64_t i = it->get<std::int64_t>();
    if (i < -1000000 || i > 1000000) bad(where, "number out of range");
    return static_cast<int>(i);
}

// Absent or null reads as empty.
std::string readString(const json& obj, const char* key, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return {};
    if (!it->is_string()) bad(path + "." + key, std::string("expected a string, found ") + it->type_name());
    return it->get<std::string>();
}

// Has to come before the lookups in v: find on a value that is not an object reports the key as
// absent, so a wrong type would quietly read as defaults. Returns v itself, so the result lives
// only as long as the document.
const json& requireObject(const json& v, const std::string& path) {
    if (!v.is_object()) bad(path, std::string("expected an object, found ") + v.type_name());
    return v;
}

SkeletonPose::Color readColor(const json& v, const std::string& path) {
    if (!v.is_array() || v.size() != 4) bad(path, "expected [r, g, b, a]");
    float c[4];
    for (std::size_t i = 0; i < 4; ++i) {
        if (!v[i].is_number()) bad(path, "expected [r, g, b, a] of numbers");
        double d = v[i].get<double>();
        // Written as a negated range so that NaN would fail it too.
        if (!(d >= 0.0 && d <= 1.0)) bad(path, "colour components are 0..1");
        c[i] = static_cast<float>(d);
    }
    return {c[0], c[1], c[2], c[3]};
}

SkeletonCurve readCurve(const json& key, const std::string& path) {
    auto it = key.find("curve");
    // An absent or null curve is linear, the default kind.
    if (it == key.end() || it->is_null()) return {};
    std::string where = path + ".curve";
    if (it->is_string()) {
        const std::string& name = it->get_ref<const std::string&>();
        if (name == "linear") return {};
        // Only the kind is given here and below; the control points keep their defaults, which are
        // read for Bezier curves alone.
        if (name == "stepped") return {SkeletonCurve::Kind::Stepped};
        if (name == "easeIn") return {SkeletonCurve::Kind::EaseIn};
        if (name == "easeOut") return {SkeletonCurve::Kind::EaseOut};
        if (name == "easeInOut") return {SkeletonCurve::Kind::EaseInOut};
        bad(where,
            "unknown curve '" + name + "' (linear, stepped, easeIn, easeOut, easeInOut or [x1, y1, x2, y2])");
    }
    if (!it->is_array() || it->size() != 4) bad(where, "expected a curve name or [x1, y1, x2, y2]");
    float p[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const json& n = (*it)[i];
        if (!n.is_number()) bad(where, "expected [x1, y1, x2, y2] of numbers");
        double d = n.get<double>();
        // This wide limit is the only one on y1 and y2, so a curve may overshoot: a y2 of 1.5 can
        // carry the value past the next key before it settles. The x values are held to 0..1
        // below.
        if (!std::isfinite(d) || std::fabs(d) > 100.0) bad(where, "control point out of range");
        p[i] = static_cast<float>(d);
    }
    // Outside 0..1 the curve would go back in time.
    if (p[0] < 0.f || p[0] > 1.f || p[2] < 0.f || p[2] > 1.f) bad(where, "x1 and x2 must be in 0..1");
    return SkeletonCurve::bezier(p[0], p[1], p[2], p[3]);
}

// Absent, null and empty all give -1, no image. A name the atlas doesn't have is an error and not
// -1, so a misspelt region is reported instead of vanishing from the screen.
int readRegion(const json& obj, const char* key, const SkeletonAtlas& atlas, const std::string& path) {
    std::string name = readString(obj, key, path);
    if (name.empty()) return -1;
    int r = atlas.findRegion(name);
    if (r < 0) bad(path + "." + key, "the atlas has no region '" + name + "'");
    return r;
}

// A part as the file has it. The parent stays a name until every part is read, because a child may
// be written before its parent.
struct RawPart {
    SkeletonData::Part part;
    std::string parentName;
};

std::vector<RawPart> readParts(const json& root, const SkeletonAtlas& atlas) {
    auto it = root.find("parts");
    if (it == root.end()) bad("parts", "missing");
    if (!it->is_array() || it->empty()) bad("parts", "expected a non-empty array");
    std::vector<RawPart> out;
    for (std::size_t i = 0; i < it->size(); ++i) {
        std::string path = "parts[" + std::to_string(i) + "]";
        const json& p = requireObject((*it)[i], path);
        RawPart raw;
        SkeletonData::Part& part = raw.part;
        part.name = readString(p, "name", path);
        if (part.name.empty()) bad(path + ".name", "every part needs a name");
        raw.parentName = readString(p, "parent", path);
        part.position = {readNumber(p, "x", 0.f, path), readNumber(p, "y", 0.f, path)};
        part.rotation = readNumber(p, "rotation", 0.f, path);
        part.scale = {readNumber(p, "scaleX", 1.f, path), readNumber(p, "scaleY", 1.f, path)};
        auto img = p.find("image");
        // A part may have no image, or null, and serve only as a parent for others; its image then
        // keeps the struct's defaults.
        if (img != p.end() && !img->is_null()) {
            std::string ipath = path + ".image";
            const json& im = requireObject(*img, ipath);
            SkeletonData::Image& image = part.image;
            image.region = readRegion(im, "region", atlas, ipath);
            image.offset = {readNumber(im, "x", 0.f, ipath), readNumber(im, "y", 0.f, ipath)};
            image.rotation = readNumber(im, "rotation", 0.f, ipath);
            image.scale = {readNumber(im, "scaleX", 1.f, ipath), readNumber(im, "scaleY", 1.f, ipath)};
            image.order = readInteger(im, "order", 0, ipath);
            // The contains test must come first: operator[] on a const object requires the key to
            // exist.
            if (im.contains("color")) image.color = readColor(im["color"], ipath + ".color");
        }
        out.push_back(std::move(raw));
    }
    return out;
}

// Parents before children, keeping file order otherwise; a cycle is an error.
std::vector<int> orderParents(const std::vector<RawPart>& raw,
                              const std::unordered_map<std::string, int>& byName,
                              std::vector<int>& parentOf) {
    int n = static_cast<int>(raw.size());
    // Both parentOf and the returned order speak in file indices, and -1 marks a part without a
    // parent. The caller translates them to final indices.
    parentOf.assign(static_cast<std::size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        const std::string& pn = raw[static_cast<std::size_t>(i)].parentName;
        if (pn.empty()) continue;
        auto it = byName.find(pn);
        if (it == byName.end()) bad("parts[" + std::to_string(i) + "].parent", "no part named '" + pn + "'");
        parentOf[static_cast<std::size_t>(i)] = it->second;
    }
    // Walks up from each part without recursion, so a deep chain cannot
    // exhaust the stack.
    enum : char { Unseen, OnPath, Placed };
    std::vector<char> state(static_cast<std::size_t>(n), Unseen);
    std::vector<int> order;
    std::vector<int> chain;
    for (int i = 0; i < n; ++i) {
        chain.clear();
        int j = i;
        // Climbs until it runs out of parents or meets a part seen before. A finished walk turns
        // its parts to Placed, so one still OnPath belongs to this walk, and meeting it means the
        // chain has closed on itself. A part naming itself as parent is caught the same way.
        while (j >= 0 && state[static_cast<std::size_t>(j)] == Unseen) {
            state[static_cast<std::size_t>(j)] = OnPath;
            chain.push_back(j);
            j = parentOf[static_cast<std::size_t>(j)];
        }
        if (j >= 0 && state[static_cast<std::size_t>(j)] == OnPath)
            bad("parts", "'" + raw[static_cast<std::size_t>(j)].part.name +
                             "' is its own ancestor: the parents form a cycle");
        // The chain runs from child to ancestor, so it is placed backwards. With hand (parent
        // arm), arm (parent body) and body in the file, the first walk collects 0, 1, 2 and places
        // 2, 1, 0; the walks for arm and body then find them Placed and add nothing.
        for (auto k = chain.rbegin(); k != chain.rend(); ++k) {
            state[static_cast<std::size_t>(*k)] = Placed;
            order.push_back(*k);
        }
    }
    return order;
}

SkeletonClip::Channel readChannel(const std::string& name, const std::string& path) {
    if (name == "translate") return SkeletonClip::Channel::Translate;
    if (name == "rotate") return SkeletonClip::Channel::Rotate;
    if (name == "scale") return SkeletonClip::Channel::Scale;
    if (name == "color") return SkeletonClip::Channel::Color;
    if (name == "image") return SkeletonClip::Channel::Image;
    bad(path, "unknown timeline '" + name + "' (translate, rotate, scale, color or image)");
}

// Values left out take what leaves the setup pose as it is: 0 for translate and rotate, which are
// added, and 1 for scale, which multiplies. Time, color and region have no such default and must
// be present.
SkeletonClip::Key readKey(const json& k, SkeletonClip::Channel channel, const SkeletonAtlas& atlas,
                          const std::string& path) {
    requireObject(k, path);
    SkeletonClip::Key key;
    if (!k.contains("time")) bad(path + ".time", "missing");
    key.time = readNumber(k, "time", 0.f, path);
    if (key.time < 0.f) bad(path + ".time", "must not be negative");
    key.curve = readCurve(k, path);
    float* v = key.values;
    switch (channel) {
        case SkeletonClip::Channel::Translate:
            v[0] = readNumber(k, "x", 0.f, path);
            v[1] = readNumber(k, "y", 0.f, path);
            break;
        case SkeletonClip::Channel::Rotate:
            v[0] = readNumber(k, "angle", 0.f, path);
            break;
        case SkeletonClip::Channel::Scale:
            v[0] = readNumber(k, "x", 1.f, path);
            v[1] = readNumber(k, "y", 1.f, path);
            break;
        case SkeletonClip::Channel::Color: {
            if (!k.contains("color")) bad(path + ".color", "missing");
            SkeletonPose::Color c = readColor(k["color"], path + ".color");
            v[0] = c.r;
            v[1] = c.g;
            v[2] = c.b;
            v[3] = c.a;
            break;
        }
        case SkeletonClip::Channel::Image:
            // null hides the part's image; a missing key is a mistake, not a hide.
            if (!k.contains("region")) bad(path + ".region", "missing (null hides the image)");
            // null reads as an empty name and so becomes -1, the value that hides the image.
            key.region = readRegion(k, "region", atlas, path);
            break;
    }
    return key;
}

SkeletonClip readClip(const std::string& name, const json& a,
                      const std::unordered_map<std::string, int>& byName, const SkeletonAtlas& atlas) {
    std::string path = "animations." + name;
    requireObject(a, path);
    SkeletonClip clip;
    clip.name = name;
    float lastKey = 0.f;
    auto parts = a.find("parts");
    if (parts != a.end()) {
        requireObject(*parts, path + ".parts");
        // The library keeps object keys sorted, so timelines come in name order and not in file
        // order. The pose does not depend on it: a part has at most one timeline for each channel,
        // and each channel writes its own field.
        for (const auto& [partName, channels] : parts->items()) {
            std::string ppath = path + ".parts." + partName;
            auto part = byName.find(partName);
            if (part == byName.end()) bad(ppath, "no part named '" + partName + "'");
            requireObject(channels, ppath);
            for (const auto& [channelName, keys] : channels.items()) {
                std::string cpath = ppath + "." + channelName;
                SkeletonClip::Timeline tl;
                tl.channel = readChannel(channelName, cpath);
                tl.part = part->second;
                if (!keys.is_array())
                    bad(cpath, std::string("expected an array of keys, found ") + keys.type_name());
                for (std::size_t i = 0; i < keys.size(); ++i) {
                    std::string kpath = cpath + "[" + std::to_string(i) + "]";
                    SkeletonClip::Key key = readKey(keys[i], tl.channel, atlas, kpath);
                    // Equal times pass, since two keys at one time make an instant jump. Going
                    // backwards would break the binary search in SkeletonClip::apply.
                    if (!tl.keys.empty() && key.time < tl.keys.back().time)
                        bad(kpath + ".time", "keys must be in time order");
                    lastKey = std::max(lastKey, key.time);
                    tl.keys.push_back(key);
                }
                // A channel with an empty array is still checked for its name, but leaves no
                // timeline behind.
                if (!tl.keys.empty()) clip.timelines.push_back(std::move(tl));
            }
        }
    }
    // Without a duration the clip ends at its latest key over all timelines. With keys up to 0.8
    // s, a stated duration of 1 holds the last values for 0.2 s more; it may also be shorter than
    // the last key. A clip without keys lasts 0 s.
    clip.duration = lastKey;
    if (a.contains("duration")) {
        clip.duration = readNumber(a, "duration", lastKey, path);
        if (clip.duration < 0.f) bad(path + ".duration", "must not be negative");
    }
    return clip;
}

}  // namespace

Ref<SkeletonData> SkeletonData::load(const std::string& jsonFile, SkeletonAtlas* atlas, float scale) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(jsonFile);
    if (full.empty()) {
        log("skeleton: %s not found", jsonFile.c_str());
        return nullptr;
    }
    return parse(files->getStringFromFile(full, kMaxSkeletonBytes), jsonFile, atlas, scale);
}

Ref<SkeletonData> SkeletonData::parse(const std::string& text, const std::string& source,
                                      SkeletonAtlas* atlas, float scale) {
    if (!atlas) {
        log("skeleton: %s: no atlas to take images from", source.c_str());
        return nullptr;
    }
    // Negating the comparison also catches NaN, which is not greater than zero; infinity needs the
    // second test.
    if (!(scale > 0.f) || !std::isfinite(scale)) {
        log("skeleton: %s: scale must be a positive number, not %g", source.c_str(),
            static_cast<double>(scale));
        return nullptr;
    }
    try {
        json root = json::parse(text);
        requireObject(root, "top level");
        // A file without a format is taken as format 1.
        if (root.contains("format") && readInteger(root, "format", 1, "top level") != 1)
            bad("format", "this build reads format 1");

        std::vector<RawPart> raw = readParts(root, *atlas);
        std::unordered_map<std::string, int> rawByName;
        // emplace leaves an existing name alone and reports false, which is how a duplicate is
        // found. Names must be unique because parents and timelines refer to parts by them.
        for (std::size_t i = 0; i < raw.size(); ++i)
            if (!rawByName.emplace(raw[i].part.name, static_cast<int>(i)).second)
                bad("parts[" + std::to_string(i) + "].name",
                    "another part is already named '" + raw[i].part.name + "'");
        std::vector<int> parentOf;
        std::vector<int> order = orderParents(raw, rawByName, parentOf);

        Ref<SkeletonData> data(new SkeletonData());
        data->atlas_ = atlas;
        // The scale is only stored: the positions and offsets in the parts stay in the file's own
        // units.
        data->scale_ = scale;
        // Maps a file index to a final one, the inverse of order. If order is 2, 0, 1, the third
        // part in the file comes first, so newIndex is 1, 2, 0.
        std::vector<int> newIndex(raw.size());
        for (std::size_t k = 0; k < order.size(); ++k)
            newIndex[static_cast<std::size_t>(order[k])] = static_cast<int>(k);
        for (int old : order) {
            // Copied and not moved, because raw is read again for the draw order below.
            SkeletonData::Part part = raw[static_cast<std::size_t>(old)].part;
            int p = parentOf[static_cast<std::size_t>(old)];
            // A parent is placed before its children, so this index is smaller than the part's
            // own, and one forward pass can work out every part from its parent.
            part.parent = p >= 0 ? newIndex[static_cast<std::size_t>(p)] : -1;
            data->partsByName_[part.name] = static_cast<int>(data->parts_.size());
            data->parts_.push_back(std::move(part));
        }
        // Draw order: by the image's order, then as written in the file.
        std::vector<int> byFile(raw.size());
        // The stable sort keeps ties in file order only because the list starts in it. Orders 1,
        // 0, 0 give 1, 2, 0: the second and third parts are drawn before the first.
        std::iota(byFile.begin(), byFile.end(), 0);
        std::stable_sort(byFile.begin(), byFile.end(), [&](int a, int b) {
            return raw[static_cast<std::size_t>(a)].part.image.order <
                   raw[static_cast<std::size_t>(b)].part.image.order;
        });
        // Sorted by file index, stored by final index. Parts without an image are in the list too.
        for (int old : byFile) data->drawOrder_.push_back(newIndex[static_cast<std::size_t>(old)]);

        // Clips are read last because their timelines take final part indices from partsByName_,
        // which has to be complete by now.
        auto anims = root.find("animations");
        if (anims != root.end()) {
            requireObject(*anims, "animations");
            for (const auto& [name, a] : anims->items()) {
                // The size before the push_back is the index of the clip being read. If readClip
                // throws, this entry goes with the whole data, so it is not seen pointing at
                // nothing.
                data->clipsByName_[name] = data->clips_.size();
                data->clips_.push_back(readClip(name, a, data->partsByName_, *atlas));
            }
        }
        return data;
    } catch (const BadSkeleton& e) {
        // Errors found by the checks above land here with their path; the handler below takes
        // those the JSON library raises itself, such as a syntax error. Both go on to the null
        // return.
        log("skeleton: %s: %s", source.c_str(), e.what.c_str());
    } catch (const json::exception& e) {
        log("skeleton: %s is not valid JSON: %s", source.c_str(), e.what());
    }
    return nullptr;
}

int SkeletonData::findPart(const std::string& name) const {
    auto it = partsByName_.find(name);
    return it == partsByName_.end() ? -1 : it->second;
}

// The pointer leads into this data's own clips, so it is good only while the data is alive.
const SkeletonClip* SkeletonData::findClip(const std::string& name) const {
    auto it = clipsByName_.find(name);
    return it == clipsByName_.end() ? nullptr : &clips_[it->second];
}

}  // namespace quill
