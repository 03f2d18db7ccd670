#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

// The picture behind the board in play: the meadow the levels stand in,
// with its lower left corner at the layer's origin.
class MapLayer : public quill::Layer {
public:
    static constexpr const char* kPicture = "img/map/1.jpg";

    // Null when the picture cannot be loaded.
    [[nodiscard]] static quill::Ref<MapLayer> create();
    bool init();
};
