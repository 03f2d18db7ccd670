// The desktop game: the shell around the game's application object.
#include <nlohmann/json.hpp>

#include "game/app/AppDelegate.h"
#include "game/app/DialogList.h"
#include "game/data/GameData.h"
#include "host/desktop/DesktopShell.h"

int main(int argc, char** argv) {
    return featherpop::runDesktop(
        argc, argv,
        [](const featherpop::DesktopOptions& options) {
            AppDelegate::StartOptions start;
            start.startLevel = options.level;
            start.autoplay = options.autoplay;
            start.autoplayProps = options.autoplayProps;
            // In a window the aim is held a moment, so a watcher sees where it goes.
            start.autoplayHoldFrames = options.headless ? 0 : 24;
            AppDelegate::create(start)->applicationDidFinishLaunching();
        },
        [](nlohmann::json& state) {
            GameData::shared()->writeState(state["record"]);
            DialogList::writeState(state);
        });
}
