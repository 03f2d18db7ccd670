#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;

namespace quill {

// Scaled copies of parts of pictures, made once, so that a software renderer
// drawing a picture at another size (balls at 0.94, stretched bars) copies
// pixels 1:1 instead of filtering them again every frame. Bounded: the copies
// used least recently go once the budget is exceeded. A copy is made the
// second frame in a row a size is asked for, so a picture whose size changes
// every frame (a pulse) costs no copies.
//
// A copy shrinking by at most half is filtered bilinearly exactly as SDL's
// software blit would each frame, so the picture does not change; a smaller
// one is first halved with a box filter (weighted by alpha) as often as
// needed, which keeps thin lines that bilinear sampling would skip.
class ScaledPictureCache {
public:
    explicit ScaledPictureCache(std::size_t budgetBytes = kDefaultBudget);

    // The texels x, y, w, h of source scaled to width x height; null the first
    // frame this size is asked for, when the copy would take more than a
    // quarter of the budget, or when the pixels are
    // broken. Given a renderer, a new copy is uploaded to it and only the
    // upload kept; its pixels come from the source's upload there when the
    // source keeps none in memory.
    Texture* get(SDL_Renderer* renderer, Texture& source, int x, int y, int w, int h, int width, int height);
    // Once a frame, before drawing: drops the least recently used copies
    // while over budget.
    void trim();
    std::size_t getBytes() const { return bytes_; }
    std::size_t getCount() const;

    static constexpr std::size_t kDefaultBudget = 3u << 20;

private:
    // The source's serial (never reused), texel rectangle, copy size.
    using Key = std::tuple<std::uint64_t, int, int, int, int, int, int>;
    struct Copy {
        Ref<Texture> picture;
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0;
    };

    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 0;
    std::map<Key, Copy> copies_;
    std::map<Key, std::uint64_t> asked_;  // sizes with no copy yet, and the frame they were last asked for
};

}  // namespace quill
