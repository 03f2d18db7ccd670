#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"

// The places of the levels on the map, read from a layout file that only
// carries positions: its direct children "Chapter_1" .. "Chapter_102", in map
// coordinates (origin at the map's bottom left corner).
namespace MapPathLayout {

constexpr const char* kFile = "res/UIMapLayer.csb";
constexpr int kLevelCount = 102;

// Always kLevelCount places. A place missing from the file (or the whole
// file) is logged once and put halfway between its neighbours that are
// there, or a node's step above the one below it, so the road keeps going
// up and every level stays touchable.
[[nodiscard]] std::vector<quill::Vec2> read(const std::string& file = kFile);

}  // namespace MapPathLayout
