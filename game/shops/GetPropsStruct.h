#pragma once

#include <string>

#include "engine/base/Types.h"

// Where a reward icon flies: coins to the coin counter of the top bar,
// diamonds to the diamond counter, props into the package icon.
enum PACKAGE_POS_TYPE {
    PACKAGE_POS_JINBI = 1,
    PACKAGE_POS_ZUANSHI = 2,
    PACKAGE_POS_PACKAGE = 3,
};

// One reward icon waiting to fly, as UIPackageLayer queues it.
struct GetPropsStruct {
    std::string frameName;  // sprite-frame name of the icon
    float scale = 1.f;
    quill::Vec2 start;  // in the package layer's coordinates
    int targetKind = PACKAGE_POS_PACKAGE;
};
