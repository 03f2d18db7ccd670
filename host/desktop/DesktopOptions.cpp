/*
 * Turns the argument list into a DesktopOptions in one pass from left to right. Each argument is
 * split at its "=", matched first against the switches without a value and then against the
 * options that need one, and its value is checked before it is stored. A rejected value leaves the
 * field as it was, so an earlier good one survives: "--frames 5 --frames x" keeps 5.
 */
#include "host/desktop/DesktopOptions.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "engine/platform/Log.h"

namespace featherpop {

namespace {

using quill::log;
using quill::Size;

// The whole text must be the number: "12x" fails because parsing stops at the x, and empty text, a
// leading space or "+" and an overflowing number fail too. out is written only on success.
template <class T>
bool parseInteger(std::string_view text, T& out) {
    T v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

// "480x800": both sides whole, positive and no larger than any screen we
// would draw into.
bool parseSize(std::string_view text, Size& out) {
    // Splits at the first x, so "1x2x3" leaves "2x3" as the height, which is not a whole number
    // and fails.
    std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    if (!parseInteger(text.substr(0, x), w) || !parseInteger(text.substr(x + 1), h)) return false;
    constexpr int kMax = 16384;
    if (w <= 0 || h <= 0 || w > kMax || h > kMax) return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

}  // namespace

DesktopOptions DesktopOptions::parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // A null entry becomes an empty string, since a std::string cannot be built from null.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return parse(args);
}

DesktopOptions DesktopOptions::parse(const std::vector<std::string>& args) {
    DesktopOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only arguments starting with "--" are split, and only at the first "=": "--record=a=b"
        // gives the value "a=b". "--script=" gives an empty value, which is not the same as a
        // missing one.
        if (std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }

        if (name == "--headless" || name == "--fullscreen" || name == "--autoplay" ||
            name == "--autoplay-props") {
            // A value given to a switch is dropped but the switch still takes effect.
            if (inlineValue)
                log("options: %s takes no value; ignoring '%s'", name.c_str(), inlineValue->c_str());
            (name == "--headless" ? o.headless : name == "--fullscreen" ? o.fullscreen : o.autoplay) = true;
            // The line above has already set autoplay for this name, since its last case covers
            // both autoplay switches.
            if (name == "--autoplay-props") o.autoplayProps = true;
            continue;
        }

        // Checked before a value is fetched, so an unknown option does not swallow the argument
        // after it. A name added here needs its own branch below, or its value ends up in demo.
        bool known = name == "--frames" || name == "--fixed-clock" || name == "--data-dir" ||
                     name == "--size" || name == "--script" || name == "--shots" || name == "--demo" ||
                     name == "--ads" || name == "--level" || name == "--renderer" || name == "--record" ||
                     name == "--replay";
        if (!known) {
            log("options: unknown option '%s' ignored", args[i].c_str());
            continue;
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // Moves i on, so the value is not read again as an option.
            value = args[++i];
        } else {
            log("options: %s needs a value; ignored", name.c_str());
            continue;
        }

        if (name == "--frames") {
            long n = 0;
            if (parseInteger(value, n) && n >= 0) {
                o.frames = n;
            } else {
                log("options: --frames wants a whole number of 0 or more, not '%s'; ignored", value.c_str());
            }
        } else if (name == "--fixed-clock") {
            std::int64_t s = 0;
            // Negative epochs are legal dates, but a clock before 1970 only
            // ever comes from a typo; the nanosecond clock also has to fit.
            if (parseInteger(value, s) && s >= 0 && s < 9'000'000'000LL) {
                o.fixedClock = s;
            } else {
                log("options: --fixed-clock wants epoch seconds, not '%s'; ignored", value.c_str());
            }
        } else if (name == "--level") {
            long n = 0;
            if (parseInteger(value, n) && n >= 1 && n <= 102) {
                o.level = static_cast<int>(n);
            } else {
                log("options: --level wants a level number from 1 to 102, not '%s'; ignored", value.c_str());
            }
        } else if (name == "--ads") {
            if (value == "fail" || value == "succeed") {
                // Written for both words, so a later "succeed" undoes an earlier "fail".
                o.adsFail = value == "fail";
            } else {
                log("options: --ads wants 'succeed' or 'fail', not '%s'; ignored", value.c_str());
            }
        } else if (name == "--renderer") {
            if (value == "auto") {
                o.renderer = RendererOption::Auto;
            } else if (value == "software") {
                o.renderer = RendererOption::Software;
            } else if (value == "opengl") {
                o.renderer = RendererOption::OpenGL;
            } else {
                log("options: --renderer wants 'software', 'opengl' or 'auto', not '%s'; ignored",
                    value.c_str());
            }
        } else if (name == "--size") {
            if (parseSize(value, o.size)) {
                // Set only for a size that parsed; after a bad one the window still counts as
                // having no size given.
                o.sizeGiven = true;
            } else {
                log("options: --size wants WIDTHxHEIGHT in pixels, not '%s'; ignored", value.c_str());
            }
        } else {
            if (value.empty() && name == "--data-dir") {
                log("options: --data-dir wants a folder, not an empty name; not starting, so no save "
                    "folder is touched");
                // Stays set for the rest of the parse, even if a valid --data-dir follows.
                o.refused = true;
            } else if (value.empty()) {
                log("options: %s wants a non-empty value; ignored", name.c_str());
            } else if (name == "--data-dir") {
                o.dataDir = value;
            } else if (name == "--script") {
                o.script = value;
            } else if (name == "--shots") {
                o.shotsDir = value;
            } else if (name == "--record") {
                o.record = value;
            } else if (name == "--replay") {
                o.replay = value;
            } else {
                o.demo = value;
            }
        }
    }
    return o;
}

std::string DesktopOptions::defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules say a relative XDG_DATA_HOME is invalid and to be ignored.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/featherpop";
    // Reached when XDG_DATA_HOME is unset, empty or relative. An empty HOME counts as unset, so
    // the result is never a path that starts at the root by accident.
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/featherpop";
    return {};
}

}  // namespace featherpop
