/*
 * Converts text between UTF-8 and Java's UTF-16 strings. Both directions go through single code
 * points: decodeUtf8 reads one from the bytes and utf8ToUtf16 writes it as one or two units, while
 * utf16ToUtf8 joins surrogate pairs and appendUtf8 writes the bytes. Malformed input is replaced
 * at the reading step, so the writing steps take their code points unchecked. The two jstring
 * functions wrap these conversions and keep no text between calls.
 */
#include "host/android/JniStrings.h"

#include <type_traits>

namespace featherpop::jni {

// Lets the vectors' data pointers go to NewString and GetStringRegion without a cast.
static_assert(std::is_same_v<jchar, std::uint16_t>, "jchar is a UTF-16 code unit");

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The code point at i (advancing i), strictly: the shortest form only, no
// surrogates, nothing past U+10FFFF. A bad sequence yields U+FFFD and skips
// its lead byte and the continuation bytes that were valid so far.
std::uint32_t decodeUtf8(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    // The caller must ensure i < s.size(). Stepping past the lead at once means even a rejected
    // byte makes progress, so the loop in utf8ToUtf16 ends.
    std::uint8_t lead = byte(i++);
    if (lead < 0x80) return lead;

    int extra;
    std::uint32_t cp;
    std::uint8_t low = 0x80, high = 0xBF;  // range of the first continuation byte
    // C0 and C1 could only start overlong forms, and 80 to BF are continuation bytes, so none of
    // them is accepted as a lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
        if (lead == 0xED) high = 0x9F;  // surrogates U+D800..DFFF
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // overlong below U+10000
        if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size()) return kReplacement;
        std::uint8_t b = byte(i);
        std::uint8_t lo = k == 0 ? low : 0x80, hi = k == 0 ? high : 0xBF;
        // The offending byte is not consumed, as it may start the next character: E2 82 41 gives
        // U+FFFD and then 'A'.
        if (b < lo || b > hi) return kReplacement;
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    return cp;
}

}  // namespace

std::vector<std::uint16_t> utf8ToUtf16(std::string_view utf8) {
    std::vector<std::uint16_t> out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::uint32_t cp = decodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here: its top ten bits, 0x3D, make D83D and its low ten,
            // 0x200, make DE00.
            cp -= 0x10000;
            out.push_back(static_cast<std::uint16_t>(0xD800 | (cp >> 10)));
            out.push_back(static_cast<std::uint16_t>(0xDC00 | (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<std::uint16_t>(cp));
        }
    }
    return out;
}

std::string utf16ToUtf8(const std::uint16_t* units, std::size_t count) {
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t u = units[i];
        // The bound is tested before the next unit is read, so a high surrogate at the very end
        // falls to the branch below.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = kReplacement;
        }
        appendUtf8(out, u);
    }
    return out;
}

jstring newJavaString(JNIEnv* env, std::string_view utf8) {
    std::vector<std::uint16_t> units = utf8ToUtf16(utf8);
    static const jchar none = 0;  // an empty vector's data() may be null
    jstring s = env->NewString(units.empty() ? &none : units.data(), static_cast<jsize>(units.size()));
    // Few JNI calls are allowed while a Java exception is pending, so it is cleared before null
    // goes back.
    if (!s) env->ExceptionClear();
    return s;
}

std::string fromJavaString(JNIEnv* env, jstring s) {
    if (!s) return {};
    jsize length = env->GetStringLength(s);
    std::vector<std::uint16_t> units(static_cast<std::size_t>(length));
    // A copy rather than GetStringChars: nothing stays pinned or needs releasing.
    if (length > 0) env->GetStringRegion(s, 0, length, units.data());
    return utf16ToUtf8(units.data(), units.size());
}

}  // namespace featherpop::jni
