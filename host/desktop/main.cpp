// The desktop game. Until the window shell lands this runs the engine
// headless for the frames asked, which keeps the build and the command honest.
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"

int main(int argc, char** argv) {
    long frames = 60;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::strtol(argv[++i], nullptr, 10);
    }
    quill::Director* d = quill::Director::getInstance();
    d->setFixedStep(true);
    d->runWithScene(quill::Scene::create());
    for (long f = 0; f < frames && !d->isEnded(); ++f) d->mainLoop(d->getAnimationInterval());
    d->reset();
    quill::log("featherpop: ran %ld frames", frames);
    return EXIT_SUCCESS;
}
