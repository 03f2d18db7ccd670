/*
 * Collects named drawings, packs them onto one sheet in rows and writes the sheet as a PNG with a
 * plist giving each frame's rectangle. Packing happens only on writing, and works on pointers to
 * the stored frames, so the collection itself stays as it was. The sorted order and the list of
 * places run in parallel by index, and both the painting and the plist rely on that.
 */
#include "AtlasWriter.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace content {

namespace {
constexpr int kPadding = 2;  // keeps linear filtering from bleeding neighbours in
constexpr int kMaxWidth = 2048;

// Quotes need no escaping because the result is only used as element text, not inside attributes.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}
}  // namespace

void AtlasWriter::add(const std::string& frameName, std::unique_ptr<Canvas> art) {
    for (auto& f : frames_)
        if (f.name == frameName) {
            std::fprintf(stderr, "contentgen: frame %s drawn twice; keeping the last\n", frameName.c_str());
            // The new art takes over the old entry, so the name stays unique and keeps its
            // position.
            f.art = std::move(art);
            return;
        }
    frames_.push_back(Frame{frameName, std::move(art)});
}

bool AtlasWriter::write(const std::filesystem::path& pngPath, const std::filesystem::path& plistPath) const {
    if (frames_.empty()) return false;
    // Shelf packing, tallest first: simple and tight enough for our sheets.
    std::vector<const Frame*> order;
    int widest = 0;
    for (auto& f : frames_) {
        order.push_back(&f);
        // Counts padding on both sides, so a frame that starts a row fits in the sheet.
        widest = std::max(widest, f.art->width() + kPadding * 2);
    }
    // The stable sort keeps frames of equal height in the order they were added, so the same input
    // gives the same layout.
    std::stable_sort(order.begin(), order.end(),
                     [](const Frame* a, const Frame* b) { return a->art->height() > b->art->height(); });
    long area = 0;
    for (auto* f : order) area += long(f->art->width() + kPadding) * (f->art->height() + kPadding);
    // Doubles until a square would hold the area and the widest frame fits. Frames of 300x100 and
    // 100x50 need 36108 pixels, which 256x256 holds, but the widest needs 304, so the width
    // becomes 512.
    int sheetW = 256;
    while (sheetW < kMaxWidth && (long(sheetW) * sheetW < area || sheetW < widest)) sheetW *= 2;
    // A frame too wide for the limit sets the width itself, which then need not be a power of two.
    sheetW = std::max(sheetW, widest);

    std::vector<std::pair<int, int>> places;
    int x = kPadding, y = kPadding, shelf = 0;
    for (auto* f : order) {
        // In the 300x100 and 100x50 example the second frame starts at x 304 and ends with padding
        // at 406, within 512, so it shares the row and the sheet is 104 high.
        if (x + f->art->width() + kPadding > sheetW) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        places.push_back({x, y});
        x += f->art->width() + kPadding;
        shelf = std::max(shelf, f->art->height());
    }
    int sheetH = y + shelf + kPadding;

    Canvas sheet(sheetW, sheetH);
    for (std::size_t i = 0; i < order.size(); ++i) {
        cairo_set_source_surface(sheet.cr(), order[i]->art->surface(), places[i].first, places[i].second);
        cairo_paint(sheet.cr());
    }
    // The image goes first, so no plist is written for a sheet that could not be saved.
    if (!sheet.savePng(pngPath)) return false;

    std::ofstream out(plistPath);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        << "  <key>format</key><integer>1</integer>\n  <key>frames</key>\n  <dict>\n";
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Frame* f = order[i];
        out << "    <key>" << xmlEscape(f->name) << "</key><dict>"
            << "<key>x</key><integer>" << places[i].first << "</integer>"
            << "<key>y</key><integer>" << places[i].second << "</integer>"
            << "<key>w</key><integer>" << f->art->width() << "</integer>"
            << "<key>h</key><integer>" << f->art->height() << "</integer>"
            << "<key>rotated</key><false/></dict>\n";
    }
    out << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
        << "    <key>image</key><string>" << xmlEscape(pngPath.filename().string()) << "</string>\n"
        << "    <key>width</key><integer>" << sheetW << "</integer>\n"
        << "    <key>height</key><integer>" << sheetH << "</integer>\n"
        << "  </dict>\n</dict>\n</plist>\n";
    return static_cast<bool>(out);
}

}  // namespace content
