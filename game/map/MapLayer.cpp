/*
 * Shows one background picture as the layer's only child and fails if it cannot be loaded.
 */
#include "game/map/MapLayer.h"

#include "engine/platform/Log.h"
#include "engine/sprites/Sprite.h"

using namespace quill;

Ref<MapLayer> MapLayer::create() {
    Ref<MapLayer> layer = makeRef<MapLayer>();
    return layer->init() ? layer : nullptr;
}

bool MapLayer::init() {
    Ref<Sprite> picture = Sprite::create(kPicture);
    if (!picture) {
        log("MapLayer: cannot load %s", kPicture);
        return false;
    }
    Size s = picture->getContentSize();
    // A sprite is placed by its centre: 640 x 960 goes to (320, 480).
    picture->setPosition(s.width / 2, s.height / 2);
    addChild(picture, 0);
    return true;
}
