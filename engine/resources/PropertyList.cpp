/*
 * Turns XML property list text into a tree of PlistValue and reads values back with lenient
 * conversions. PropertyList::load fetches the file text and passes it to parse, where pugixml
 * builds a document and read() converts the first element inside plist, recursing through arrays
 * and dicts. One flag travels down that recursion, so nesting that is too deep anywhere discards
 * the whole result rather than a branch. Arrays and dicts sit behind shared pointers, so copying a
 * value shares its container.
 */
#include "engine/resources/PropertyList.h"

#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "engine/base/NumberCast.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace quill {

namespace {

// Sprite sheets and particle systems are well under a megabyte.
constexpr std::size_t kMaxPropertyListBytes = 16u << 20;
// The accessors return references, so a miss needs objects that outlive the call; these three
// serve for that.
const PlistValue kEmpty;
const PlistValue::Dict kEmptyDict;
const PlistValue::Array kEmptyArray;
// Hostile files nest arrays thousands deep to blow the stack.
constexpr int kMaxDepth = 64;

// Converts one element and its descendants. ok is only ever lowered here, so a failure deep down
// survives the return through its parents. An unknown element name gives an empty value and leaves
// ok alone.
PlistValue read(const pugi::xml_node& n, int depth, bool& ok) {
    // The top value has depth 0, so depth 64 is still read and depth 65 fails.
    if (depth > kMaxDepth) {
        ok = false;
        return {};
    }
    const char* name = n.name();
    if (!std::strcmp(name, "string")) return PlistValue::makeString(n.text().get());
    // strtoll stops at the first character that does not fit: "12abc" gives 12, text without
    // digits gives 0, and values out of range clamp to the 64-bit limits.
    if (!std::strcmp(name, "integer"))
        return PlistValue::makeInteger(std::strtoll(n.text().get(), nullptr, 10));
    if (!std::strcmp(name, "real")) return PlistValue::makeReal(std::strtod(n.text().get(), nullptr));
    if (!std::strcmp(name, "true")) return PlistValue::makeBool(true);
    if (!std::strcmp(name, "false")) return PlistValue::makeBool(false);
    if (!std::strcmp(name, "array")) {
        PlistValue::Array a;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) a.push_back(read(c, depth + 1, ok));
        return PlistValue::makeArray(std::move(a));
    }
    if (!std::strcmp(name, "dict")) {
        PlistValue::Dict d;
        // Pairs each key with the element after it. For key a, key b, integer 5, a is stored
        // empty, the loop moves on to b, and b gets 5. A repeated key keeps its last value.
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || std::strcmp(c.name(), "key") != 0) continue;
            std::string key = c.text().get();
            pugi::xml_node v = c.next_sibling();
            while (v && v.type() != pugi::node_element) v = v.next_sibling();
            if (!v || !std::strcmp(v.name(), "key")) {
                d[key] = PlistValue();  // a key without a value reads as empty
                continue;
            }
            d[key] = read(v, depth + 1, ok);
            // Continues after the value just consumed.
            c = v;
        }
        return PlistValue::makeDict(std::move(d));
    }
    return {};
}
}  // namespace

PlistValue PlistValue::makeString(std::string s) {
    PlistValue v;
    v.type_ = Type::String;
    v.string_ = std::move(s);
    return v;
}
PlistValue PlistValue::makeInteger(std::int64_t i) {
    PlistValue v;
    v.type_ = Type::Integer;
    v.int_ = i;
    return v;
}
PlistValue PlistValue::makeReal(double d) {
    PlistValue v;
    v.type_ = Type::Real;
    v.real_ = d;
    return v;
}
PlistValue PlistValue::makeBool(bool b) {
    PlistValue v;
    v.type_ = Type::Bool;
    v.bool_ = b;
    return v;
}
PlistValue PlistValue::makeArray(Array a) {
    PlistValue v;
    v.type_ = Type::Array;
    // Moved to the heap once; later copies of the value copy only the pointer.
    v.array_ = std::make_shared<Array>(std::move(a));
    return v;
}
PlistValue PlistValue::makeDict(Dict d) {
    PlistValue v;
    v.type_ = Type::Dict;
    v.dict_ = std::make_shared<Dict>(std::move(d));
    return v;
}

// Reals are written with six decimals, so 0.5 becomes "0.500000". Containers and empty values give
// the fallback.
std::string PlistValue::asString(const std::string& fallback) const {
    switch (type_) {
        case Type::String:
            return string_;
        case Type::Integer:
            return std::to_string(int_);
        case Type::Real:
            return std::to_string(real_);
        case Type::Bool:
            return bool_ ? "true" : "false";
        default:
            return fallback;
    }
}

std::int64_t PlistValue::asInt(std::int64_t fallback) const {
    switch (type_) {
        case Type::Integer:
            return int_;
        case Type::Real:
            return toInt64Saturating(real_, fallback);
        case Type::Bool:
            return bool_ ? 1 : 0;
        case Type::String: {
            char* end = nullptr;
            long long v = std::strtoll(string_.c_str(), &end, 10);
            // end stays at the start when no number was found. "12px" gives 12 and "3.9" gives 3,
            // while "px" and empty text give the fallback.
            return end != string_.c_str() ? v : fallback;
        }
        default:
            return fallback;
    }
}

double PlistValue::asDouble(double fallback) const {
    switch (type_) {
        case Type::Integer:
            return static_cast<double>(int_);
        case Type::Real:
            return real_;
        case Type::Bool:
            return bool_ ? 1.0 : 0.0;
        case Type::String: {
            char* end = nullptr;
            double v = std::strtod(string_.c_str(), &end);
            return end != string_.c_str() ? v : fallback;
        }
        default:
            return fallback;
    }
}

bool PlistValue::asBool(bool fallback) const {
    switch (type_) {
        case Type::Bool:
            return bool_;
        case Type::Integer:
            return int_ != 0;
        case Type::Real:
            return real_ != 0.0;
        case Type::String:
            // The match is exact: other text, "TRUE" included, reads as false and not as the
            // fallback.
            return string_ == "true" || string_ == "1";
        default:
            return fallback;
    }
}

// The reference points into the shared container, so it is good only while some value still holds
// that container.
const PlistValue::Dict& PlistValue::asDict() const {
    return dict_ ? *dict_ : kEmptyDict;
}
const PlistValue::Array& PlistValue::asArray() const {
    return array_ ? *array_ : kEmptyArray;
}

const PlistValue& PlistValue::operator[](const std::string& key) const {
    // A miss returns an empty value, which can be indexed again, so v["a"]["b"] is valid even when
    // "a" is missing.
    if (!dict_) return kEmpty;
    auto it = dict_->find(key);
    return it == dict_->end() ? kEmpty : it->second;
}

// Tells a key stored with an empty value, which counts as present, from a missing one; operator[]
// gives an empty value for both.
bool PlistValue::has(const std::string& key) const {
    return dict_ && dict_->count(key) != 0;
}

PlistValue PropertyList::parse(const std::string& xml, const std::string& source, bool* ok) {
    // The document dies with this call; read() copies text into strings, so the result keeps no
    // pointer into it.
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size());
    // Starts as pugixml's verdict and is lowered later by a missing top element or by read().
    bool good = static_cast<bool>(r);
    PlistValue out;
    if (good) {
        pugi::xml_node root = doc.child("plist");
        pugi::xml_node top;
        if (root) {
            for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling())
                if (c.type() == pugi::node_element) {
                    top = c;
                    break;
                }
        }
        if (!top) {
            good = false;
        } else {
            out = read(top, 0, good);
        }
    }
    if (!good) {
        log("plist: %s is not a readable property list (%s)", source.c_str(),
            r ? "no plist element or too deep" : r.description());
        // Drops whatever read() had built before it hit the depth limit.
        out = PlistValue();
    }
    if (ok) *ok = good;
    return out;
}

PlistValue PropertyList::load(const std::string& filename, bool* ok) {
    FileUtils* f = FileUtils::getInstance();
    if (!f->isFileExist(filename)) {
        log("plist: %s not found", filename.c_str());
        if (ok) *ok = false;
        return {};
    }
    return parse(f->getStringFromFile(filename, kMaxPropertyListBytes), filename, ok);
}

}  // namespace quill
