#pragma once

#include <string>
#include <vector>

#include "game/play/MapType.h"

// One level file in memory: the stage kind, the limits, the cells of the board
// and the launcher's opening order.
//
// The file is JSON: {"level": [stage, ...]} where each stage object holds
// "leixingtype", "qiushu", "shijian" and "map" (cells with "type", "addtype",
// "line" and "list") and may hold "shootball". Several stages add their cells
// and launcher lists in order; the kind and limits of the last one read win.
//
// Bad input never throws and never reaches the board: a file that cannot be
// read or parsed leaves the record zeroed (an empty board), reading stops at
// the first stage that lacks a key, and a cell that does not lie on the board
// or has no integer address is skipped. Each problem is logged once.
class ChapterManager {
public:
    ChapterManager() = default;

    // Reads exactly that path (no lookup in the asset roots).
    void getJsonFromFile(const char* path);
    // The same from text already in memory; source names it in log lines.
    void getJsonFromString(const std::string& text, const std::string& source);
    // Back to the zeroed record.
    void clear();

    // Does (line, list) exist on the 100 x 12 honeycomb? Odd lines are one
    // cell shorter.
    static bool isCellOnBoard(int line, int list);

    int leixingtype = 0;         // stage kind 0..4
    int qiushu = 0;              // balls the launcher may deal
    int shijian = 0;             // seconds allowed
    std::vector<MapType> map;    // cells in file order
    std::vector<int> shootball;  // launcher order before random dealing
};
