// Every text of the dialog layouts reads at 4.5:1 or better against what is
// drawn behind it. Each layout is loaded by the real layout reader over the
// built assets, above the dimmed sky the dialogs show over, and drawn once per
// text with every text hidden and that text's panels shown: the mean colour
// of its box is what the player reads it against. A text with an outline of 2
// points or more is read against its outline. Digit strips are read by their
// fill, as their thin edge does not carry the shape at a glance.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using namespace quill;
using namespace quill::test;

const char* const kAtlases[] = {"img/texture",     "img/goldTexture", "img/plistGift", "img/plistGuide",
                                "img/plistUi",     "img/plistUi1",    "img/plistUi2",  "img/plistShop",
                                "img/plistReward", "img/plistMapBar"};

double channel(double c) {
    c /= 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(Color3B c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double contrast(Color3B a, Color3B b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color3B hexColour(const std::string& s) {
    unsigned v = static_cast<unsigned>(std::stoul(s.substr(1), nullptr, 16));
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
}

// The mean colour of a digit strip's fill: its opaque pixels brighter than
// its dark edge.
Color3B stripFill(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    SDL_Surface* img = IMG_Load(path.c_str());
    EXPECT_TRUE(img) << file;
    if (!img) return {255, 255, 255};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(img);
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) {
            const Uint8* p = static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
            if (p[3] < 250 || luminance({p[0], p[1], p[2]}) < 0.3) continue;
            r += p[0], g += p[1], b += p[2], ++n;
        }
    SDL_FreeSurface(rgba);
    if (n == 0) return {255, 255, 255};
    return {static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n),
            static_cast<std::uint8_t>(b / n)};
}

Color3B tinted(Color3B c, Color3B tint) {
    return {static_cast<std::uint8_t>(c.r * tint.r / 255), static_cast<std::uint8_t>(c.g * tint.g / 255),
            static_cast<std::uint8_t>(c.b * tint.b / 255)};
}

// A text of a layout as its file describes it.
struct TextEntry {
    std::string name;
    Color3B fill;
    bool outlined = false;
    Color3B outline{};
};

std::vector<TextEntry> textsOf(const nlohmann::json& node) {
    std::vector<TextEntry> out;
    const std::string type = node.value("type", "");
    if (type == "Text" && node.contains("name")) {
        TextEntry t{node["name"], hexColour(node.value("textColor", "#FFFFFF"))};
        if (node.value("outlineSize", 0) >= 2) {
            t.outlined = true;
            t.outline = hexColour(node.value("outlineColor", "#000000"));
        }
        out.push_back(t);
    } else if (type == "TextAtlas" && node.contains("name")) {
        Color3B tint{255, 255, 255};
        if (node.contains("color") && node["color"].is_string()) tint = hexColour(node["color"]);
        out.push_back({node["name"], tinted(stripFill(node["atlas"]), tint)});
    }
    if (node.contains("children"))
        for (const auto& child : node["children"])
            for (TextEntry& t : textsOf(child)) out.push_back(t);
    return out;
}

void forEachText(Node* n, const std::function<void(Node*)>& f) {
    for (const Ref<Node>& child : n->getChildren()) {
        if (dynamic_cast<ui::Text*>(child.get()) || dynamic_cast<ui::TextAtlas*>(child.get())) f(child.get());
        forEachText(child.get(), f);
    }
}

}  // namespace

TEST(TextContrast, everyTextOfTheDialogsReadsAgainstWhatIsBehindIt) {
    PixelScene screen;
    FileUtils::getInstance()->setSearchPaths({FEATHERPOP_BINARY_DIR "/assets/"});
    for (const char* a : kAtlases)
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(std::string(a) + ".plist");
    screen.scene().addChild(LayerColor::create({124, 200, 248, 255}), -10);
    screen.scene().addChild(LayerColor::create({0, 0, 0, 128}), -5);

    const std::filesystem::path res = FEATHERPOP_SOURCE_DIR "/assets/res";
    int checked = 0;
    for (const auto& file : std::filesystem::directory_iterator(res)) {
        if (file.path().extension() != ".csb") continue;
        SCOPED_TRACE(file.path().filename().string());
        std::ifstream in(file.path());
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, true, true);
        const std::string layout = "res/" + file.path().filename().string();
        for (const TextEntry& entry : textsOf(doc["root"])) {
            // The level info dialog puts a red badge under each prop count
            // when it fills them in; the layout alone has none.
            if (entry.name == "BtnItemNum") continue;
            // A fresh copy per text: its panels shown, every panel beside
            // them that holds texts of its own hidden, and no text drawn.
            Ref<Node> root = ui::LayoutReader::createNodeWithFile(layout);
            ASSERT_TRUE(root);
            screen.scene().addChild(root);
            Node* node = ui::Helper::seekNodeByName(root.get(), entry.name);
            ASSERT_TRUE(node) << entry.name;
            forEachText(root.get(), [](Node* t) { t->setVisible(false); });
            for (Node* up = node->getParent(); up && up != root.get(); up = up->getParent()) {
                up->setVisible(true);
                for (const Ref<Node>& beside : up->getParent()->getChildren()) {
                    bool holdsTexts = false;
                    forEachText(beside.get(), [&](Node*) { holdsTexts = true; });
                    if (beside.get() != up && holdsTexts) beside->setVisible(false);
                }
            }
            screen.draw();
            const Rect box = node->getBoundingBox();
            const Vec2 a = node->getParent()->convertToWorldSpace(box.origin);
            const Vec2 b = node->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
            double r = 0, g = 0, bl = 0;
            int n = 0;
            for (float y = std::min(a.y, b.y) + 0.5f; y < std::max(a.y, b.y); y += 1.f)
                for (float x = std::min(a.x, b.x) + 0.5f; x < std::max(a.x, b.x); x += 1.f) {
                    if (x < 0 || y < 0 || x >= 480 || y >= 800) continue;
                    Color4B c = screen.at(x, y);
                    r += c.r, g += c.g, bl += c.b, ++n;
                }
            root->removeFromParent();
            if (n == 0) continue;  // off screen: nothing to read
            const Color3B behind{static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n),
                                 static_cast<std::uint8_t>(bl / n)};
            const double ratio =
                entry.outlined ? contrast(entry.fill, entry.outline) : contrast(entry.fill, behind);
            EXPECT_GE(ratio, 4.5) << entry.name << (entry.outlined ? " against its outline" : "")
                                  << ", behind it rgb(" << int(behind.r) << ", " << int(behind.g) << ", "
                                  << int(behind.b) << ")";
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}
