#include "host/desktop/DesktopWindowSettings.h"

#include <nlohmann/json.hpp>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace featherpop {

namespace {
// Sizes a window can sensibly come back at.
bool isSane(double w, double h) {
    return w >= 120 && h >= 160 && w <= 16384 && h <= 16384;
}
}  // namespace

DesktopWindowSettings DesktopWindowSettings::load(const std::string& dataDir) {
    DesktopWindowSettings s;
    quill::FileUtils* files = quill::FileUtils::getInstance();
    std::string path = dataDir + kFileName;
    if (dataDir.empty() || !files->isFileExist(path)) return s;
    nlohmann::json j = nlohmann::json::parse(files->getStringFromFile(path), nullptr, false);
    if (!j.is_object()) {
        quill::log("desktop: '%s' is not a settings object; using the default window", path.c_str());
        return s;
    }
    double w = j.value("width", 0.0), h = j.value("height", 0.0);
    if (isSane(w, h)) s.size = {static_cast<float>(w), static_cast<float>(h)};
    s.fullscreen = j.value("fullscreen", false);
    return s;
}

bool DesktopWindowSettings::save(const std::string& dataDir) const {
    if (dataDir.empty()) return false;
    nlohmann::json j = {{"width", static_cast<int>(size.width)},
                        {"height", static_cast<int>(size.height)},
                        {"fullscreen", fullscreen}};
    return quill::FileUtils::getInstance()->writeStringToFile(j.dump(2) + "\n", dataDir + kFileName);
}

}  // namespace featherpop
