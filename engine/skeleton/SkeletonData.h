#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Types.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonClip.h"
#include "engine/skeleton/SkeletonPose.h"

namespace quill {

// A skeleton as authored: parts in a hierarchy, the image each shows, and
// the animations. Read once from our .json format (docs/skeleton.md) and
// shared by every instance playing it.
class SkeletonData : public RefCounted {
public:
    // The picture a part shows, placed in the part's space: the region's
    // centre sits at offset.
    struct Image {
        int region = -1;
        Vec2 offset;
        float rotation = 0.f;  // degrees, counter-clockwise
        Vec2 scale{1.f, 1.f};
        int order = 0;  // lower draws first; ties keep file order
        SkeletonPose::Color color;
    };

    struct Part {
        std::string name;
        int parent = -1;  // index in getParts(), always lower than this part's
        Vec2 position;
        float rotation = 0.f;  // degrees, counter-clockwise
        Vec2 scale{1.f, 1.f};
        Image image;
    };

    // Null and one log line when the file is missing, is not valid JSON, has
    // a value of the wrong kind, names a region the atlas lacks, or its parts
    // form a cycle. scale multiplies every length (positions and images).
    [[nodiscard]] static Ref<SkeletonData> load(const std::string& jsonFile, SkeletonAtlas* atlas,
                                                float scale = 1.f);
    [[nodiscard]] static Ref<SkeletonData> parse(const std::string& text, const std::string& source,
                                                 SkeletonAtlas* atlas, float scale = 1.f);

    // Parents come before their children.
    const std::vector<Part>& getParts() const { return parts_; }
    // -1 when there is no such part.
    int findPart(const std::string& name) const;
    // Part indices in the order their images draw.
    const std::vector<int>& getDrawOrder() const { return drawOrder_; }
    const std::vector<SkeletonClip>& getClips() const { return clips_; }
    const SkeletonClip* findClip(const std::string& name) const;
    SkeletonAtlas* getAtlas() const { return atlas_.get(); }
    float getScale() const { return scale_; }

private:
    SkeletonData() = default;
    friend class SkeletonDataReader;

    std::vector<Part> parts_;
    std::unordered_map<std::string, int> partsByName_;
    std::vector<int> drawOrder_;
    std::vector<SkeletonClip> clips_;
    std::unordered_map<std::string, std::size_t> clipsByName_;
    Ref<SkeletonAtlas> atlas_;
    float scale_ = 1.f;
};

}  // namespace quill
