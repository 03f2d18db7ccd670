/*
 * Builds a tree of nodes and widgets from JSON layout text. Both entry points end in loadText,
 * which checks and parses the text and hands its root to buildElement; that makes a node by its
 * type, applies the common fields, then calls itself for the children. An include runs loadText
 * again on another file. One Load is passed by reference through the whole recursion, so the
 * element limit and the log-once flags span included files. A field of the wrong type costs a log
 * line, a refused element costs itself and its children, and the rest is still built.
 */
#include "engine/ui/LayoutReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/WidgetImage.h"

namespace quill::ui {

namespace {

// A screen layout is tens of kilobytes.
constexpr std::size_t kMaxLayoutBytes = 4u << 20;

using json = nlohmann::json;

// Coordinates, sizes and angles beyond this are typing accidents; keeping
// them finite and small keeps every later computation sane.
constexpr float kMaxCoordinate = 100000.f;
// Bytes of UTF-8, not characters: a text of three-byte characters is cut after 1365 of them, at
// byte 4095.
constexpr std::size_t kMaxTextBytes = 4096;

// State shared by one load and the files it includes.
struct Load {
    // Counted across all files of the load, so splitting a layout into includes does not raise the
    // limit.
    int elements = 0;
    // This flag and the next are set once their limit has been reported, so a thousand elements
    // over the limit log one line, not a thousand.
    bool depthLogged = false;
    bool countLogged = false;
    // Used as a stack: makeInclude pushes a path before loading it and pops it afterwards, so it
    // holds the files open at the moment, not every file loaded so far.
    std::vector<std::string> files;  // the include chain, full paths
};

// Whether JSON text nests brackets deeper than limit, so that absurd input
// is refused before any parser walks it. Strings and comments are skipped.
bool nestsDeeperThan(const std::string& text, int limit) {
    // Brackets inside strings do not count: [{"a": "[["}] reaches depth 2, not 4. Comments are
    // skipped because the parser is told to accept them. Whether brackets match is left to the
    // parser.
    int depth = 0;
    std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char ch = text[i];
        if (ch == '"') {
            // Stops on the closing quote, which the outer ++i then steps over. A backslash also
            // skips the character after it, so an escaped quote does not end the string; an
            // unclosed string runs to the end of the text.
            for (++i; i < n && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (ch == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') ++i;
        } else if (ch == '/' && i + 1 < n && text[i + 1] == '*') {
            std::size_t end = text.find("*/", i + 2);
            // Leaves i on the slash of the closing mark for the outer ++i to pass; a comment that
            // is never closed uses up the rest.
            i = end == std::string::npos ? n : end + 1;
        } else if (ch == '[' || ch == '{') {
            // Counted before the comparison, so exactly limit levels pass and the next opening
            // bracket is refused.
            if (++depth > limit) return true;
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return false;
}

// Layout files are small; a device, a pipe or a huge file named by mistake
// (or by a hostile include) must not hang the reader or fill memory.
constexpr std::uintmax_t kMaxFileBytes = 8u << 20;

bool readLayoutFile(const std::string& full, const std::string& source, const std::string& who,
                    std::string& out) {
    // With an error_code the filesystem calls report failure through ec or their result instead of
    // throwing, so a missing file ends in a log line here.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) {
        log("%s: %s is not a regular file", who.c_str(), source.c_str());
        return false;
    }
    // Asked before the read, so a file over the limit is turned away without its contents being
    // loaded.
    std::uintmax_t bytes = std::filesystem::file_size(full, ec);
    if (ec || bytes > kMaxFileBytes) {
        log("%s: %s is larger than %ju bytes", who.c_str(), source.c_str(), kMaxFileBytes);
        return false;
    }
    out = FileUtils::getInstance()->getStringFromFile(full, kMaxLayoutBytes);
    return true;
}

// The fields of one element, read with their types checked: a field of the
// wrong type logs one line naming the file and the element, and the caller
// keeps its default.
class Element {
public:
    // Keeps references to j and source, so both must outlive the Element. buildElement makes it as
    // a local, while the parsed document stays alive in loadText.
    Element(const json& j, const std::string& source, std::string what)
        : j_(j), source_(source), what_(std::move(what)) {}

    const std::string& source() const { return source_; }
    // "layout res/X.csb: Button "CloseButton"", the start of every line.
    std::string who() const { return "layout " + source_ + ": " + what_; }

    // The pointer leads into the parsed document and is null when the key is absent, which the
    // readers below treat as nothing to report.
    const json* find(const char* key) const {
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    bool has(const char* key) const { return find(key) != nullptr; }

    // Returns false so that a reader can log and give up in one statement.
    bool bad(const char* key, const char* expected) const {
        log("%s: \"%s\" should be %s", who().c_str(), key, expected);
        return false;
    }

    // False means that out was not touched, because the field is absent or no number. A number out
    // of range still counts as read and arrives clamped: with limits 0 and 100, 250 gives 100 and
    // true.
    bool number(const char* key, float& out, float lo = -kMaxCoordinate, float hi = kMaxCoordinate) const {
        const json* v = find(key);
        if (!v) return false;
        if (!v->is_number()) return bad(key, "a number");
        return clampInto(key, v->get<double>(), lo, hi, out);
    }

    bool integer(const char* key, int& out, int lo = std::numeric_limits<int>::min(),
                 int hi = std::numeric_limits<int>::max()) const {
        const json* v = find(key);
        if (!v) return false;
        if (!v->is_number()) return bad(key, "a whole number");
        // Fractions are rounded, not refused: 2.6 becomes 3 and -2.5 becomes -3. The range is
        // tested while the value is still a double, because converting one that does not fit an
        // int is undefined.
        double d = std::round(v->get<double>());
        if (!(d >= lo && d <= hi)) {
            log("%s: \"%s\" is out of range (%d to %d)", who().c_str(), key, lo, hi);
            d = std::isnan(d) ? 0.0 : std::clamp(d, static_cast<double>(lo), static_cast<double>(hi));
        }
        out = static_cast<int>(d);
        return true;
    }

    bool boolean(const char* key, bool& out) const {
        const json* v = find(key);
        if (!v) return false;
        if (!v->is_boolean()) return bad(key, "true or false");
        out = v->get<bool>();
        return true;
    }

    bool string(const char* key, std::string& out) const {
        const json* v = find(key);
        if (!v) return false;
        if (!v->is_string()) return bad(key, "a string");
        out = v->get<std::string>();
        return true;
    }

    // Shown text: longer than any screen holds is a broken file, and would
    // make a texture far too large to render.
    bool text(const char* key, std::string& out) const {
        if (!string(key, out)) return false;
        if (out.size() > kMaxTextBytes) {
            log("%s: \"%s\" is longer than %zu bytes; cut", who().c_str(), key, kMaxTextBytes);
            std::size_t cut = kMaxTextBytes;
            // out[cut] is the first byte to go. While it is a continuation byte (10xxxxxx) the cut
            // lies inside a character and moves back: a three-byte character at bytes 4095 to 4097
            // gives a cut of 4095 and is dropped whole.
            while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
                --cut;  // whole characters
            out.resize(cut);
        }
        return true;
    }

    bool vec2(const char* key, Vec2& out, float lo = -kMaxCoordinate, float hi = kMaxCoordinate) const {
        const json* v = find(key);
        if (!v) return false;
        // Both parts are checked before either is stored, so a pair that is half wrong leaves out
        // as it was.
        if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
            return bad(key, "[x, y]");
        float x = 0.f, y = 0.f;
        clampInto(key, (*v)[0].get<double>(), lo, hi, x);
        clampInto(key, (*v)[1].get<double>(), lo, hi, y);
        out = {x, y};
        return true;
    }

    bool size(const char* key, Size& out) const {
        Vec2 v;
        // The lower limit of 0 keeps sizes from going negative: [-5, 40] logs one line and becomes
        // 0 by 40.
        if (!vec2(key, v, 0.f, kMaxCoordinate)) return false;
        out = {v.x, v.y};
        return true;
    }

    // [r, g, b] with 0..255 each, or "#RRGGBB".
    bool colour(const char* key, Color3B& out) const {
        const json* v = find(key);
        if (!v) return false;
        if (v->is_string()) {
            const std::string s = v->get<std::string>();
            if (s.size() == 7 && s[0] == '#' && std::all_of(s.begin() + 1, s.end(), [](char c) {
                    return std::isxdigit(static_cast<unsigned char>(c));
                })) {
                // The test above has proved six hex digits, so stoul cannot throw or stop early.
                // "#FF8000" gives 0xFF8000: shifted by 16 that is 255, shifted by 8 it is 0xFF80,
                // of which the cast keeps 0x80 = 128, and the last byte is 0.
                unsigned long rgb = std::stoul(s.substr(1), nullptr, 16);
                out = Color3B{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                              static_cast<std::uint8_t>(rgb)};
                return true;
            }
            return bad(key, "[r, g, b] or \"#RRGGBB\"");
        }
        if (!v->is_array() || v->size() != 3) return bad(key, "[r, g, b] or \"#RRGGBB\"");
        // Collected here first, so that a wrong third entry does not leave out half changed. [300,
        // 12.5, 0] becomes 255, 13, 0, with a log line for the 300.
        std::uint8_t c[3] = {0, 0, 0};
        for (std::size_t i = 0; i < 3; ++i) {
            if (!(*v)[i].is_number()) return bad(key, "[r, g, b] or \"#RRGGBB\"");
            float f = 0.f;
            clampInto(key, (*v)[i].get<double>(), 0.f, 255.f, f);
            c[i] = static_cast<std::uint8_t>(std::lround(f));
        }
        out = Color3B{c[0], c[1], c[2]};
        return true;
    }

    // [left, top, right, bottom].
    bool insets(const char* key, CapInsets& out) const {
        const json* v = find(key);
        if (!v) return false;
        if (!v->is_array() || v->size() != 4) return bad(key, "[left, top, right, bottom]");
        // Gathered in full before out is written; a negative inset is logged and becomes 0.
        float m[4] = {0.f, 0.f, 0.f, 0.f};
        for (std::size_t i = 0; i < 4; ++i) {
            if (!(*v)[i].is_number()) return bad(key, "[left, top, right, bottom]");
            clampInto(key, (*v)[i].get<double>(), 0.f, kMaxCoordinate, m[i]);
        }
        out = CapInsets{m[0], m[1], m[2], m[3]};
        return true;
    }

    // A picture: "name" is a sprite frame, {"frame": "name"} the same,
    // {"file": "path"} an image file. Null when absent or not found (the
    // latter logs).
    Ref<SpriteFrame> picture(const char* key) const {
        const json* v = find(key);
        if (!v) return nullptr;
        std::string name;
        TextureResType type = TextureResType::PLIST;
        // An object must hold exactly one key, so one with both "frame" and "file" is an error,
        // not a silent choice. contains has to come before the [] lookup, which on a const json
        // requires the key to exist.
        if (v->is_string()) {
            name = v->get<std::string>();
        } else if (v->is_object() && v->size() == 1 && v->contains("frame") && (*v)["frame"].is_string()) {
            name = (*v)["frame"].get<std::string>();
        } else if (v->is_object() && v->size() == 1 && v->contains("file") && (*v)["file"].is_string()) {
            name = (*v)["file"].get<std::string>();
            type = TextureResType::LOCAL;
        } else {
            bad(key, "a frame name, {\"frame\": name} or {\"file\": path}");
            return nullptr;
        }
        // An empty name means no picture and is passed over without a log line.
        if (name.empty()) return nullptr;
        return WidgetImage::findFrame(name, type, who() + ", \"" + key + "\"");
    }

private:
    bool clampInto(const char* key, double d, float lo, float hi, float& out) const {
        // Written as a negated test so that NaN, for which every comparison is false, is caught as
        // well.
        if (!(d >= lo && d <= hi)) {
            log("%s: \"%s\" is out of range (%g to %g)", who().c_str(), key, static_cast<double>(lo),
                static_cast<double>(hi));
            d = std::isnan(d) ? 0.0 : std::clamp(d, static_cast<double>(lo), static_cast<double>(hi));
        }
        // Narrowed only after the clamp, so a huge double cannot turn into an infinite float. The
        // result is true even for a clamped value, since that value is meant to be used.
        out = static_cast<float>(d);
        return true;
    }

    const json& j_;
    const std::string& source_;
    std::string what_;
};

// Declared ahead because the calls form a ring: buildElement calls makeInclude, which calls
// loadText, which calls buildElement.
Ref<Node> loadText(const std::string& text, const std::string& source, Load& load, int depth);
Ref<Node> buildElement(const json& j, const std::string& source, Load& load, int depth, Node* parent);

// --- the kinds -------------------------------------------------------------------------

void readLayoutFields(const Element& e, Layout* l) {
    // Serves list views as well as plain panels. The colour also turns the solid fill on, whereas
    // "backgroundOpacity" alone does not.
    Color3B c;
    if (e.colour("backgroundColor", c)) l->setBackGroundColor(c);
    int opacity = 255;
    if (e.integer("backgroundOpacity", opacity, 0, 255))
        l->setBackGroundColorOpacity(static_cast<std::uint8_t>(opacity));
    bool on = false;
    if (e.boolean("backgroundScale9", on)) l->setBackGroundImageScale9Enabled(on);
    CapInsets in;
    if (e.insets("capInsets", in)) l->setBackGroundImageCapInsets(in);
    if (Ref<SpriteFrame> f = e.picture("backgroundImage")) l->setBackGroundImageFrame(f);
}

Ref<Node> makeSprite(const Element& e) {
    Ref<SpriteFrame> f = e.picture("image");
    // A sprite without a usable picture is still made, so its name, position and children keep
    // their place in the tree.
    Ref<Sprite> s = f ? Sprite::createWithSpriteFrame(f) : Sprite::create();
    bool flip = false;
    if (e.boolean("flipX", flip)) s->setFlippedX(flip);
    // flip can be reused because boolean writes it whenever it returns true, so a value left over
    // from "flipX" is not applied here.
    if (e.boolean("flipY", flip)) s->setFlippedY(flip);
    return s;
}

Ref<Node> makeLayout(const Element& e) {
    Ref<Layout> l = Layout::create();
    readLayoutFields(e, l);
    return l;
}

Ref<Node> makeListView(const Element& e) {
    Ref<ListView> l = ListView::create();
    readLayoutFields(e, l);
    float margin = 0.f;
    if (e.number("itemsMargin", margin, 0.f, kMaxCoordinate)) l->setItemsMargin(margin);
    std::string gravity;
    // An unknown word logs one line and leaves the gravity that ListView::create gave.
    if (e.string("gravity", gravity)) {
        if (gravity == "left")
            l->setGravity(ListView::Gravity::LEFT);
        else if (gravity == "right")
            l->setGravity(ListView::Gravity::RIGHT);
        else if (gravity == "center")
            l->setGravity(ListView::Gravity::CENTER_HORIZONTAL);
        else
            e.bad("gravity", "\"left\", \"center\" or \"right\"");
    }
    bool inertia = true;
    if (e.boolean("inertia", inertia)) l->setInertiaScrollEnabled(inertia);
    return l;
}

Ref<Node> makeButton(const Element& e) {
    Ref<Button> b = Button::create();
    bool on = false;
    if (e.boolean("scale9", on)) b->setScale9Enabled(on);
    CapInsets in;
    if (e.insets("capInsets", in)) b->setCapInsets(in);
    if (Ref<SpriteFrame> f = e.picture("normal")) b->setNormalFrame(f);
    if (Ref<SpriteFrame> f = e.picture("pressed")) b->setPressedFrame(f);
    if (Ref<SpriteFrame> f = e.picture("disabled")) b->setDisabledFrame(f);
    if (e.boolean("pressedZoom", on)) b->setPressedActionEnabled(on);
    float zoom = 0.f;
    if (e.number("zoomScale", zoom, -0.9f, 10.f)) b->setZoomScale(zoom);
    float size = 0.f;
    if (e.number("titleSize", size, 1.f, 512.f)) b->setTitleFontSize(size);
    Color3B c;
    if (e.colour("titleColor", c)) b->setTitleColor(c);
    std::string text, font;
    // The result is not needed: font stays empty when the field is absent or of the wrong type,
    // and that is what the next test looks at. A title without a font is logged and neither setter
    // runs.
    e.string("titleFont", font);
    if (e.text("title", text) && !text.empty() && font.empty()) {
        log("%s: has a title but no \"titleFont\"", e.who().c_str());
    } else {
        b->setTitleFontName(font);
        b->setTitleText(text);
    }
    return b;
}

Ref<Node> makeImageView(const Element& e) {
    Ref<ImageView> v = ImageView::create();
    bool on = false;
    if (e.boolean("scale9", on)) v->setScale9Enabled(on);
    CapInsets in;
    if (e.insets("capInsets", in)) v->setCapInsets(in);
    if (Ref<SpriteFrame> f = e.picture("image")) v->setFrame(f);
    return v;
}

TextHAlignment readHAlign(const Element& e) {
    std::string a;
    // An absent field means left without a log line, and string has already logged a wrong type,
    // so only an unknown word is reported below.
    if (!e.string("hAlign", a) || a == "left") return TextHAlignment::Left;
    if (a == "center") return TextHAlignment::Center;
    if (a == "right") return TextHAlignment::Right;
    e.bad("hAlign", "\"left\", \"center\" or \"right\"");
    return TextHAlignment::Left;
}

TextVAlignment readVAlign(const Element& e) {
    std::string a;
    // Top is the fallback in the same cases in which readHAlign falls back to left.
    if (!e.string("vAlign", a) || a == "top") return TextVAlignment::Top;
    if (a == "center") return TextVAlignment::Center;
    if (a == "bottom") return TextVAlignment::Bottom;
    e.bad("vAlign", "\"top\", \"center\" or \"bottom\"");
    return TextVAlignment::Top;
}

Ref<Node> makeText(const Element& e) {
    Ref<Text> t = Text::create();
    // Style first, the font last: the label is made once, with everything.
    float size = 24.f;
    if (e.number("fontSize", size, 1.f, 512.f)) t->setFontSize(size);
    std::string text;
    if (e.text("text", text)) t->setString(text);
    Size area;
    if (e.size("areaSize", area)) t->setTextAreaSize(area);
    t->setTextHorizontalAlignment(readHAlign(e));
    t->setTextVerticalAlignment(readVAlign(e));
    std::string font;
    if (!e.string("font", font) || font.empty())
        log("%s: has no \"font\"", e.who().c_str());
    else
        t->setFontName(font);
    Color3B c;
    // The alpha is fixed at 255 here; a see-through text is made with the common "opacity" field.
    if (e.colour("textColor", c)) t->setTextColor(Color4B{c, 255});
    int outline = 0;
    Color3B outlineColour = Color3B::BLACK;
    // Read before the size because enableOutline needs both. On its own it changes nothing:
    // without an "outlineSize" of at least 1 there is no outline.
    e.colour("outlineColor", outlineColour);
    if (e.integer("outlineSize", outline, 0, 64) && outline > 0)
        t->enableOutline(Color4B{outlineColour, 255}, outline);
    bool shadow = false;
    if (e.boolean("shadow", shadow) && shadow) t->enableShadow();
    return t;
}

Ref<Node> makeTextAtlas(const Element& e) {
    Ref<TextAtlas> t = TextAtlas::create();
    std::string text, atlas, first = "0";
    int w = 0, h = 0;
    e.text("text", text);
    e.string("firstChar", first);
    bool sized = e.integer("glyphWidth", w, 1, 4096);
    // integer stands to the left of && so that a wrong "glyphHeight" is still checked and logged
    // after "glyphWidth" has failed; sized ends up true only when both were read.
    sized = e.integer("glyphHeight", h, 1, 4096) && sized;
    if (!e.string("atlas", atlas) || atlas.empty() || !sized) {
        log("%s: needs \"atlas\", \"glyphWidth\" and \"glyphHeight\"", e.who().c_str());
        // The widget is returned with its text even without a strip, so the layout keeps an
        // element of that name.
        t->setString(text);
        return t;
    }
    t->setProperty(text, atlas, w, h, first);  // logs when the strip is unusable
    return t;
}

Ref<Node> makeTextBMFont(const Element& e) {
    Ref<TextBMFont> t = TextBMFont::create();
    std::string text, font;
    if (e.text("text", text)) t->setString(text);
    if (!e.string("font", font) || font.empty())
        log("%s: has no \"font\"", e.who().c_str());
    else
        t->setFntFile(font);  // logs when the font is unusable
    return t;
}

Ref<Node> makeSlider(const Element& e) {
    Ref<Slider> s = Slider::create();
    bool on = false;
    if (e.boolean("scale9", on)) s->setScale9Enabled(on);
    if (Ref<SpriteFrame> f = e.picture("bar")) s->setBarFrame(f);
    if (Ref<SpriteFrame> f = e.picture("progress")) s->setProgressBarFrame(f);
    if (Ref<SpriteFrame> f = e.picture("thumb")) s->setSlidBallFrame(f);
    // Whole steps only: 49.6 becomes 50 here, while makeLoadingBar keeps the fraction.
    int percent = 0;
    if (e.integer("percent", percent, 0, 100)) s->setPercent(percent);
    return s;
}

Ref<Node> makeLoadingBar(const Element& e) {
    Ref<LoadingBar> b = LoadingBar::create();
    bool on = false;
    if (e.boolean("scale9", on)) b->setScale9Enabled(on);
    CapInsets in;
    if (e.insets("capInsets", in)) b->setCapInsets(in);
    if (Ref<SpriteFrame> f = e.picture("image")) b->setFrame(f);
    float percent = 0.f;
    if (e.number("percent", percent, 0.f, 100.f)) b->setPercent(percent);
    std::string dir;
    if (e.string("direction", dir)) {
        if (dir == "left")
            b->setDirection(LoadingBar::Direction::LEFT);
        else if (dir == "right")
            b->setDirection(LoadingBar::Direction::RIGHT);
        else
            e.bad("direction", "\"left\" or \"right\"");
    }
    return b;
}

// Another layout file in place of this element; the element's own fields
// then apply to the included root.
Ref<Node> makeInclude(const Element& e, Load& load, int depth) {
    // Each failure below returns null, upon which buildElement gives up the Include element
    // together with its own children.
    std::string file;
    if (!e.string("file", file) || file.empty()) {
        log("%s: needs a \"file\" to include", e.who().c_str());
        return nullptr;
    }
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(file);
    if (full.empty()) {
        log("%s: included file %s not found", e.who().c_str(), file.c_str());
        return nullptr;
    }
    // Compares resolved paths, so two spellings that resolve to the same path match. If A includes
    // B and B includes A, the chain is [A, B] when A turns up again, and the inner include is
    // skipped.
    if (std::find(load.files.begin(), load.files.end(), full) != load.files.end()) {
        log("%s: includes %s, which is already being loaded (a cycle); skipped", e.who().c_str(),
            file.c_str());
        return nullptr;
    }
    std::string text;
    if (!readLayoutFile(full, file, e.who(), text)) return nullptr;
    load.files.push_back(full);
    // The depth goes on unchanged: the included root takes the level of the Include element, and a
    // chain of includes cannot start the depth count afresh. The Include element and the included
    // root each count as one element.
    Ref<Node> root = loadText(text, file, load, depth);
    // Taken off again so that the same file can be included once more beside this one, such as one
    // button layout used twice.
    load.files.pop_back();
    return root;
}

// --- every element -------------------------------------------------------------------

void readCommonFields(const Element& e, Node* node, Node* parent) {
    // Each field that is absent leaves the node as it is. An Include relies on this: its own
    // fields override those of the included root, and the others stay.
    int tag = 0;
    if (e.integer("tag", tag)) node->setTag(tag);
    Size size;
    // These take their size from their picture or text, so a "size" is read and checked but not
    // applied to them.
    bool followsContent = dynamic_cast<Sprite*>(node) || dynamic_cast<LabelWidget*>(node);
    if (e.size("size", size) && !followsContent) node->setContentSize(size);
    Vec2 v;
    if (e.vec2("anchor", v, -100.f, 100.f)) node->setAnchorPoint(v);
    if (e.vec2("position", v)) node->setPosition(v);
    // Read after "position", so it wins when both are given. [0.5, 0.25] in a parent of 400 by 200
    // gives (200, 50).
    if (e.vec2("percentPosition", v, -100.f, 100.f)) {
        // Relative to the parent's size; a file's root is placed on the screen.
        Size box = parent ? parent->getContentSize() : Director::getInstance()->getVisibleSize();
        node->setPosition(box.width * v.x, box.height * v.y);
    }
    float f = 1.f;
    // Comes before the two single axes, so that "scaleX" or "scaleY" can override the shared scale
    // for its axis.
    if (e.number("scale", f)) node->setScale(f);
    if (e.number("scaleX", f)) node->setScaleX(f);
    if (e.number("scaleY", f)) node->setScaleY(f);
    if (e.number("rotation", f)) node->setRotation(f);
    bool on = true;
    if (e.boolean("visible", on)) node->setVisible(on);
    int z = 0;
    if (e.integer("zOrder", z)) node->setLocalZOrder(z);
    Color3B c;
    if (e.colour("color", c)) node->setColor(c);
    int opacity = 255;
    if (e.integer("opacity", opacity, 0, 255)) node->setOpacity(static_cast<std::uint8_t>(opacity));
    // On a node that is no Widget these four fields are passed over without a log line.
    if (auto* w = dynamic_cast<Widget*>(node)) {
        if (e.boolean("touchEnabled", on)) w->setTouchEnabled(on);
        if (e.boolean("swallowTouches", on)) w->setSwallowTouches(on);
        if (e.boolean("enabled", on)) w->setEnabled(on);
        if (e.boolean("bright", on)) w->setBright(on);
    }
}

Ref<Node> buildElement(const json& j, const std::string& source, Load& load, int depth, Node* parent) {
    // A file's root starts at depth 0, so kMaxDepth + 1 levels can be built. Returning here also
    // ends the recursion for everything below this element.
    if (depth > LayoutReader::kMaxDepth) {
        if (!load.depthLogged)
            log("layout %s: elements nest deeper than %d; the deeper ones are skipped", source.c_str(),
                LayoutReader::kMaxDepth);
        load.depthLogged = true;
        return nullptr;
    }
    if (!j.is_object()) {
        log("layout %s: an element should be an object, not %s; skipped", source.c_str(), j.type_name());
        return nullptr;
    }
    // Counted after the depth and shape checks, so elements refused above do not use up the limit,
    // whereas one of unknown type does.
    if (++load.elements > LayoutReader::kMaxElements) {
        if (!load.countLogged)
            log("layout %s: more than %d elements; the rest are skipped", source.c_str(),
                LayoutReader::kMaxElements);
        load.countLogged = true;
        return nullptr;
    }
    // Name and type are read by hand because they make up the label that Element puts in front of
    // its log lines; a complaint about the name itself waits until e exists.
    std::string name;
    auto nameIt = j.find("name");
    bool namedWell = nameIt == j.end() || nameIt->is_string();
    if (nameIt != j.end() && nameIt->is_string()) name = nameIt->get<std::string>();
    auto typeIt = j.find("type");
    std::string type = typeIt != j.end() && typeIt->is_string() ? typeIt->get<std::string>() : "";
    std::string what = type.empty() ? std::string("element") : type;
    if (!name.empty()) what += " \"" + name + "\"";
    Element e(j, source, what);
    if (!namedWell) e.bad("name", "a string");
    // A "type" that is not a string ends here too, since it was read as empty.
    if (type.empty()) {
        log("%s: has no \"type\"; skipped", e.who().c_str());
        return nullptr;
    }

    Ref<Node> node;
    if (type == "Node")
        node = Node::create();
    else if (type == "Sprite")
        node = makeSprite(e);
    else if (type == "Layout" || type == "Panel")
        node = makeLayout(e);
    else if (type == "ListView")
        node = makeListView(e);
    else if (type == "Button")
        node = makeButton(e);
    else if (type == "ImageView")
        node = makeImageView(e);
    else if (type == "Text")
        node = makeText(e);
    else if (type == "TextAtlas")
        node = makeTextAtlas(e);
    else if (type == "TextBMFont")
        node = makeTextBMFont(e);
    else if (type == "Slider")
        node = makeSlider(e);
    else if (type == "LoadingBar")
        node = makeLoadingBar(e);
    else if (type == "Include")
        node = makeInclude(e, load, depth);
    else {
        log("%s: unknown type \"%s\"; skipped", e.who().c_str(), type.c_str());
        return nullptr;
    }
    if (!node) return nullptr;
    // Only when the field is present, so an Include without a name keeps the one its included root
    // already has.
    if (nameIt != j.end()) node->setName(name);
    // Must come before the children, whose "percentPosition" is worked out from this node's
    // content size.
    readCommonFields(e, node, parent);

    // For an Include, node is the root of the included file, so these children join the ones that
    // file brought along.
    if (const json* children = e.find("children")) {
        if (!children->is_array()) {
            e.bad("children", "an array");
        } else {
            auto* list = dynamic_cast<ListView*>(node.get());
            for (const json& c : *children) {
                Ref<Node> child = buildElement(c, source, load, depth + 1, node.get());
                // A refused child is left out and its siblings are still built.
                if (!child) continue;
                // In a list view a widget becomes one of the list's items; anything else, such as
                // a sprite, is added as an ordinary child.
                auto* item = dynamic_cast<Widget*>(child.get());
                if (list && item)
                    list->pushBackCustomItem(item);
                else
                    node->addChild(child);
            }
        }
    }
    return node;
}

Ref<Node> loadText(const std::string& text, const std::string& source, Load& load, int depth) {
    if (text.empty()) {
        log("layout %s: the file is empty", source.c_str());
        return nullptr;
    }
    if (nestsDeeperThan(text, LayoutReader::kMaxJsonNesting)) {
        log("layout %s: nested deeper than %d brackets; refused", source.c_str(),
            LayoutReader::kMaxJsonNesting);
        return nullptr;
    }
    json doc;
    // Caught here and not only in the entry points, so that a broken included file costs that one
    // include and not the whole layout.
    try {
        doc = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::exception& ex) {
        log("layout %s: not valid JSON (%s)", source.c_str(), ex.what());
        return nullptr;
    }
    if (!doc.is_object()) {
        log("layout %s: should be an object with a \"root\" element, not %s", source.c_str(),
            doc.type_name());
        return nullptr;
    }
    // A missing version is accepted, one of the wrong type is logged and ignored, and a number
    // above kFormatVersion refuses the file. The comparison is made in double, so with a
    // kFormatVersion of 1 a file marked 1.5 would be refused.
    auto version = doc.find("version");
    if (version != doc.end()) {
        if (!version->is_number()) {
            log("layout %s: \"version\" should be a number", source.c_str());
        } else if (version->get<double>() > LayoutReader::kFormatVersion) {
            log("layout %s: version %g is newer than this reader (%d)", source.c_str(),
                version->get<double>(), LayoutReader::kFormatVersion);
            return nullptr;
        }
    }
    auto root = doc.find("root");
    if (root == doc.end() || !root->is_object()) {
        log("layout %s: has no \"root\" element", source.c_str());
        return nullptr;
    }
    // Without a parent the root's "percentPosition" refers to the visible screen. For an included
    // file the fields of the Include element are applied afterwards, on top of the root's own.
    return buildElement(*root, source, load, depth, nullptr);
}

}  // namespace

Ref<Node> LayoutReader::createNodeWithFile(const std::string& file) {
    // The whole load runs inside this try, so a std::exception thrown at some depth ends as a log
    // line and a null result; nodes built so far are let go by their Refs.
    try {
        FileUtils* fu = FileUtils::getInstance();
        std::string full = fu->fullPathForFilename(file);
        if (full.empty()) {
            log("layout %s: not found", file.c_str());
            return nullptr;
        }
        std::string text;
        if (!readLayoutFile(full, file, "layout " + file, text)) return nullptr;
        Load load;
        // The first file belongs on the chain as well; otherwise one that includes itself would be
        // loaded a second time before the cycle was noticed.
        load.files.push_back(full);
        return loadText(text, file, load, 0);
    } catch (const std::exception& ex) {
        log("layout %s: could not be built (%s)", file.c_str(), ex.what());
        return nullptr;
    }
}

Ref<Node> LayoutReader::createNodeWithString(const std::string& text, const std::string& source) {
    try {
        // The chain starts empty because the text has no path of its own: source only labels log
        // lines, and the files it includes are tracked from the first include on.
        Load load;
        return loadText(text, source, load, 0);
    } catch (const std::exception& ex) {
        log("layout %s: could not be built (%s)", source.c_str(), ex.what());
        return nullptr;
    }
}

}  // namespace quill::ui
