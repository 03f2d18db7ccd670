#pragma once

// Contrast as the readability guidelines measure it: relative luminance of
// two colours, and the ratio (lighter + 0.05) / (darker + 0.05), from 1 to 21.
// Shared by the contrast tests of the layouts and of play.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/platform/FileUtils.h"

namespace contrast {

inline double channel(double c) {
    c /= 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
inline double luminance(quill::Color3B c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
inline double ratio(quill::Color3B a, quill::Color3B b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The mean colour of a digit strip's fill: its opaque pixels brighter than
// its dark edge.
inline quill::Color3B stripFill(const std::string& file) {
    std::string path = quill::FileUtils::getInstance()->fullPathForFilename(file);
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

inline quill::Color3B tinted(quill::Color3B c, quill::Color3B tint) {
    return {static_cast<std::uint8_t>(c.r * tint.r / 255), static_cast<std::uint8_t>(c.g * tint.g / 255),
            static_cast<std::uint8_t>(c.b * tint.b / 255)};
}

// The box with these two corners.
inline quill::Rect boxBetween(quill::Vec2 a, quill::Vec2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The mean colour of a box of design points (y up) on a screen of that size,
// read pixel by pixel through at(x, y); white when the box is off screen.
template <class PixelAt>
quill::Color3B meanIn(PixelAt at, quill::Rect box, quill::Size screen, int* pixels = nullptr) {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (float y = box.getMinY() + 0.5f; y < box.getMaxY(); y += 1.f)
        for (float x = box.getMinX() + 0.5f; x < box.getMaxX(); x += 1.f) {
            if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) continue;
            const quill::Color4B c = at(x, y);
            r += c.r, g += c.g, b += c.b, ++n;
        }
    if (pixels) *pixels = n;
    if (n == 0) return {255, 255, 255};
    return {static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n),
            static_cast<std::uint8_t>(b / n)};
}

inline quill::Color3B hexColour(const std::string& s) {
    unsigned v = static_cast<unsigned>(std::stoul(s.substr(1), nullptr, 16));
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
}

// A text of a layout as its file describes it.
struct TextEntry {
    std::string name;
    quill::Color3B fill;
    bool outlined = false;
    quill::Color3B outline{};
};

inline std::vector<TextEntry> textsOf(const nlohmann::json& node) {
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
        quill::Color3B tint{255, 255, 255};
        if (node.contains("color") && node["color"].is_string()) tint = hexColour(node["color"]);
        out.push_back({node["name"], tinted(stripFill(node["atlas"]), tint)});
    }
    if (node.contains("children"))
        for (const auto& child : node["children"])
            for (TextEntry& t : textsOf(child)) out.push_back(t);
    return out;
}

}  // namespace contrast
