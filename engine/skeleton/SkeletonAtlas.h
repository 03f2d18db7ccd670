#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Types.h"

namespace quill {

class Texture;

// Named rectangles over one or more images: the pictures a skeleton's parts
// show. Read from our line-based .atlas text (docs/skeleton.md).
class SkeletonAtlas : public RefCounted {
public:
    struct Page {
        std::string file;  // as written in the atlas
        Ref<Texture> texture;
        int width = 0, height = 0;
    };
    struct Region {
        std::string name;
        int page = 0;
        int x = 0, y = 0, width = 0, height = 0;  // pixels, origin at the image's top left
        Vec2 uvTopLeft, uvBottomRight;            // 0..1, v down from the image top
    };

    // Reads an atlas file through FileUtils; page images are looked up beside
    // it first, then in the search paths. Null and one log line when the file
    // or a page image is missing or a line is malformed.
    [[nodiscard]] static Ref<SkeletonAtlas> load(const std::string& atlasFile);
    // The same from text; folder (with a trailing '/', or empty) is where page
    // images are looked for first.
    [[nodiscard]] static Ref<SkeletonAtlas> parse(const std::string& text, const std::string& source,
                                                  const std::string& folder);

    // -1 when there is no such region.
    int findRegion(const std::string& name) const;
    const Region& getRegion(int index) const { return regions_[static_cast<std::size_t>(index)]; }
    const std::vector<Region>& getRegions() const { return regions_; }
    const std::vector<Page>& getPages() const { return pages_; }
    Texture* getPageTexture(int page) const;

    ~SkeletonAtlas() override;

private:
    SkeletonAtlas() = default;

    std::vector<Page> pages_;
    std::vector<Region> regions_;
    std::unordered_map<std::string, int> byName_;
};

}  // namespace quill
