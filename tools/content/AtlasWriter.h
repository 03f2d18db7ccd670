#pragma once

// Packs drawn frames into one sheet and writes the atlas the game loads:
// NAME.png plus NAME.plist (our atlas format, format 1: frames by name with
// their rectangle, metadata with the image and its size). Frames are never
// trimmed or rotated, so a frame's size is the size it was drawn at.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

namespace content {

class AtlasWriter {
public:
    // Takes a finished drawing under its frame name (e.g. "img/game/qiu001.png").
    void add(const std::string& frameName, std::unique_ptr<Canvas> art);
    // Draws a frame of the given size with a function, for brevity in recipes.
    template <class F>
    void draw(const std::string& frameName, int w, int h, F&& fn) {
        auto c = std::make_unique<Canvas>(w, h);
        fn(*c);
        add(frameName, std::move(c));
    }
    // Writes ctx.out(name + ".png") and ".plist"; name like "img/texture".
    bool write(const std::filesystem::path& pngPath, const std::filesystem::path& plistPath) const;
    std::size_t size() const { return frames_.size(); }

private:
    struct Frame {
        std::string name;
        std::unique_ptr<Canvas> art;
        int x = 0, y = 0;
    };
    std::vector<Frame> frames_;
};

}  // namespace content
