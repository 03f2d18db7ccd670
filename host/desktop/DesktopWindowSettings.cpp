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
    // A file edited by hand may hold anything: a member of the wrong type
    // counts as missing rather than stopping the start.
    const nlohmann::json& w = j["width"];
    const nlohmann::json& h = j["height"];
    if (w.is_number() && h.is_number() && isSane(w.get<double>(), h.get<double>()))
        s.size = {w.get<float>(), h.get<float>()};
    const nlohmann::json& fullscreen = j["fullscreen"];
    if (fullscreen.is_boolean()) s.fullscreen = fullscreen.get<bool>();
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
