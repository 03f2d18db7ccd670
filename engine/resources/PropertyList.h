#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quill {

// A value read from an XML property list: the format of our atlases, particle
// definitions and text tables. <dict>, <array>, <string>, <integer>, <real>,
// <true/> and <false/> are understood; anything else reads as an empty value.
class PlistValue {
public:
    enum class Type { None, String, Integer, Real, Bool, Array, Dict };
    using Dict = std::map<std::string, PlistValue>;
    using Array = std::vector<PlistValue>;

    PlistValue() = default;
    [[nodiscard]] static PlistValue makeString(std::string s);
    [[nodiscard]] static PlistValue makeInteger(std::int64_t i);
    [[nodiscard]] static PlistValue makeReal(double d);
    [[nodiscard]] static PlistValue makeBool(bool b);
    [[nodiscard]] static PlistValue makeArray(Array a);
    [[nodiscard]] static PlistValue makeDict(Dict d);

    Type type() const { return type_; }
    bool isNone() const { return type_ == Type::None; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }

    // Lenient readers: numbers read from strings and each other, so a table
    // that writes <string>5</string> where 5 was meant still works.
    std::string asString(const std::string& fallback = "") const;
    std::int64_t asInt(std::int64_t fallback = 0) const;
    double asDouble(double fallback = 0.0) const;
    bool asBool(bool fallback = false) const;

    // Empty containers for values of other types.
    const Dict& asDict() const;
    const Array& asArray() const;

    // Member of a dict; an empty value when missing or not a dict.
    const PlistValue& operator[](const std::string& key) const;
    bool has(const std::string& key) const;

private:
    Type type_ = Type::None;
    std::string string_;
    std::int64_t int_ = 0;
    double real_ = 0.0;
    bool bool_ = false;
    std::shared_ptr<Array> array_;
    std::shared_ptr<Dict> dict_;
};

class PropertyList {
public:
    // Parses XML text. ok is false (and one line is logged, naming source) for
    // text that is not a property list; the result is then empty.
    [[nodiscard]] static PlistValue parse(const std::string& xml, const std::string& source,
                                          bool* ok = nullptr);
    // Reads an asset or writable-directory file through FileUtils.
    [[nodiscard]] static PlistValue load(const std::string& filename, bool* ok = nullptr);
};

}  // namespace quill
