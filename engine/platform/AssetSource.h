#pragma once

#include <string>

namespace quill {

// Read-only content that is not a folder on disk: on a phone, the files
// packed in the APK. FileUtils asks it after its search paths and before the
// writable directory; its files then have full paths of their own,
// kAssetPathPrefix followed by the name, which FileUtils's readers take.
// Names are relative ("img/map/cove_1.jpg"), with no leading '/'.
//
// Called from the game's thread only; implementations need no lock.
class AssetSource {
public:
    static constexpr const char* kAssetPathPrefix = "asset:";

    virtual ~AssetSource() = default;
    virtual bool isFile(const std::string& name) const = 0;
    virtual bool isDirectory(const std::string& name) const = 0;
    // The whole file; false with errno set when it is missing or unreadable.
    [[nodiscard]] virtual bool read(const std::string& name, std::string& out) const = 0;
};

}  // namespace quill
