// The desktop game. Until the game's application lands, the shell starts the
// engine's idle scene.
#include "engine/core/Director.h"
#include "host/desktop/DesktopShell.h"
#include "host/desktop/IdleScene.h"

int main(int argc, char** argv) {
    return featherpop::runDesktop(argc, argv, [] {
        quill::Director::getInstance()->runWithScene(featherpop::IdleScene::create().get());
    });
}
