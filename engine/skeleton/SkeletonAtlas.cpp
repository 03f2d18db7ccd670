/*
 * Turns atlas text into pages and the regions cut from them. load finds the file and hands its
 * text and folder to parse, which goes line by line: a page line loads an image through the
 * texture cache and becomes the page that the region lines after it belong to. Regions are stored
 * in file order, and a name map beside them holds their indices, which findRegion returns and
 * getRegion takes. The first bad line ends the reading, and the half-built atlas goes away with
 * its Ref.
 */
#include "engine/skeleton/SkeletonAtlas.h"

#include <charconv>
#include <sstream>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace quill {

namespace {

// An atlas lists a few hundred regions.
constexpr std::size_t kMaxAtlasBytes = 4u << 20;

// The carriage return is in the set so that files with Windows line endings read the same; getline
// has already taken the newline.
std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// from_chars stops at the first character it cannot use, so the end check is what refuses "12px"
// or "3.5". A number too large for an int comes back as an error.
bool parseInt(const std::string& word, int& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Keeps the slash so that a file name can be appended directly: "a/b.atlas" gives "a/", a bare
// name gives an empty folder.
std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SkeletonAtlas::~SkeletonAtlas() = default;

Texture* SkeletonAtlas::getPageTexture(int page) const {
    return page >= 0 && page < static_cast<int>(pages_.size())
               ? pages_[static_cast<std::size_t>(page)].texture.get()
               : nullptr;
}

int SkeletonAtlas::findRegion(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? -1 : it->second;
}

Ref<SkeletonAtlas> SkeletonAtlas::load(const std::string& atlasFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(atlasFile);
    if (full.empty()) {
        log("skeleton: atlas %s not found", atlasFile.c_str());
        return nullptr;
    }
    return parse(files->getStringFromFile(full, kMaxAtlasBytes), atlasFile, directoryOf(full));
}

Ref<SkeletonAtlas> SkeletonAtlas::parse(const std::string& text, const std::string& source,
                                        const std::string& folder) {
    Ref<SkeletonAtlas> atlas(new SkeletonAtlas());
    FileUtils* files = FileUtils::getInstance();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        log("skeleton: atlas %s line %d: %s", source.c_str(), lineNo, why.c_str());
        return nullptr;
    };

    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;

        if (line.rfind("page:", 0) == 0) {
            std::string file = trim(line.substr(5));
            if (file.empty()) return fail("page without an image name");
            std::string full;
            // An absolute path skips the folder and goes straight to the search below.
            if (file[0] != '/' && files->isFileExist(folder + file)) full = folder + file;
            if (full.empty()) full = files->fullPathForFilename(file);
            if (full.empty()) return fail("page image " + file + " not found");
            Texture* tex = TextureCache::getInstance()->addImage(full);
            if (!tex) return nullptr;  // the cache said why
            atlas->pages_.push_back({file, Ref<Texture>(tex), tex->getPixelsWide(), tex->getPixelsHigh()});
            continue;
        }

        std::istringstream words(line);
        std::string keyword, name, xs, ys, ws, hs, extra;
        words >> keyword;
        if (keyword != "region") return fail("expected 'page:' or 'region', found '" + keyword + "'");
        // The second half refuses a line with a word too many, so a region name cannot contain
        // spaces.
        if (!(words >> name >> xs >> ys >> ws >> hs) || (words >> extra))
            return fail("expected 'region NAME X Y WIDTH HEIGHT'");
        if (atlas->pages_.empty()) return fail("region " + name + " comes before any page");
        Region r;
        r.name = name;
        r.page = static_cast<int>(atlas->pages_.size()) - 1;
        if (!parseInt(xs, r.x) || !parseInt(ys, r.y) || !parseInt(ws, r.width) || !parseInt(hs, r.height))
            return fail("region " + name + ": position and size must be whole numbers");
        const Page& page = atlas->pages_.back();
        // Compared as differences: x + width can overflow an int.
        if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x > page.width - r.width ||
            r.y > page.height - r.height)
            return fail("region " + name + " does not fit in " + page.file + " (" +
                        std::to_string(page.width) + "x" + std::to_string(page.height) + ")");
        if (atlas->byName_.count(name)) return fail("region " + name + " is defined twice");
        // On a page 512 pixels wide, a region at x 128 with width 64 spans u from 0.25 to 0.375.
        float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
        r.uvTopLeft = {static_cast<float>(r.x) / pw, static_cast<float>(r.y) / ph};
        r.uvBottomRight = {static_cast<float>(r.x + r.width) / pw, static_cast<float>(r.y + r.height) / ph};
        // Taken before the push_back below, the size is the index this region is about to get.
        atlas->byName_[name] = static_cast<int>(atlas->regions_.size());
        atlas->regions_.push_back(std::move(r));
    }
    if (atlas->regions_.empty()) {
        log("skeleton: atlas %s has no regions", source.c_str());
        return nullptr;
    }
    return atlas;
}

}  // namespace quill
