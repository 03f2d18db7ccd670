#include "host/desktop/DesktopShell.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/Log.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/script/InputRecording.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptRunner.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/KeyFocus.h"
#include "host/desktop/ContactSheetScene.h"
#include "host/desktop/DataDirLock.h"
#include "host/desktop/DesktopHostCalls.h"
#include "host/desktop/DesktopHostDemo.h"
#include "host/desktop/DesktopHostFiles.h"
#include "host/desktop/DesktopOptions.h"
#include "host/desktop/DesktopRecording.h"
#include "host/desktop/DesktopWindow.h"
#include "host/desktop/DesktopWindowSettings.h"

namespace featherpop {

namespace {

using quill::log;

// A headless run with neither --frames nor a script still has to stop: ten
// seconds of game time shows any start-up problem.
constexpr long kDefaultHeadlessFrames = 600;
constexpr int kReplayRefused = 4;
constexpr const char* kBackdropPicture = "img/map/1.jpg";
// Where a replay given --shots writes the state it ended in.
constexpr const char* kReplayEndState = "replay-end.json";

std::string executableDir(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) exe = std::filesystem::absolute(argv0, ec);
    if (ec || exe.empty()) return std::filesystem::current_path(ec).string();
    return exe.parent_path().string();
}

// false when another copy of the game holds the data folder: nothing may be
// written then.
bool setUpFiles(const DesktopOptions& options, const char* argv0) {
    quill::FileUtils* files = quill::FileUtils::getInstance();
    std::error_code ec;
    std::string cwd = std::filesystem::current_path(ec).string();
    // The build writes the game's content next to the program.
    files->setSearchPaths({executableDir(argv0) + "/assets/", cwd});

    std::string dataDir = options.dataDir.empty() ? DesktopOptions::defaultDataDir() : options.dataDir;
    if (dataDir.empty()) {
        dataDir = "featherpop-data";
        log("featherpop: neither XDG_DATA_HOME nor HOME is set; saving under ./%s", dataDir.c_str());
    }
    std::filesystem::path absolute = std::filesystem::absolute(dataDir, ec);
    files->setWritablePath(ec ? dataDir : absolute.lexically_normal().string());
    if (files->getWritablePath().empty() || !files->isDirectoryExist(files->getWritablePath())) {
        log("featherpop: cannot use '%s' for saves; progress will not be kept", dataDir.c_str());
        return true;
    }
    if (DataDirLock::acquire(files->getWritablePath()) == DataDirLock::Result::TakenByAnother) {
        DataDirLock::reportTaken(files->getWritablePath(), !options.headless);
        return false;
    }
    // The game reads its level files and birds from the writable directory,
    // where a phone's installer puts them.
    DesktopHostFiles::install(files->getSearchPaths(), files->getWritablePath());
    return true;
}

void startFirstScene(const DesktopOptions& options,
                     const std::function<void(const DesktopOptions&)>& startApplication) {
    if (options.demo == "contact-sheet") {
        startContactSheet();
    } else if (options.demo == "host-bridge") {
        quill::Director::getInstance()->runWithScene(DesktopHostDemo::create().get());
    } else {
        if (!options.demo.empty())
            log("featherpop: unknown demo '%s'; starting the game", options.demo.c_str());
        if (startApplication) startApplication(options);
    }
    if (!quill::Director::getInstance()->getRunningScene())
        log("featherpop: the application started no scene");
}

// The play background, dimmed so the game's own area stands out.
quill::Ref<quill::Node> letterboxBackdrop() {
    quill::Ref<quill::Sprite> picture = quill::Sprite::create(kBackdropPicture);
    if (!picture) return nullptr;
    picture->setColor({110, 110, 110});
    return picture;
}

void finishReplay(const DesktopOptions& options, const std::function<void(nlohmann::json&)>& addState) {
    log("featherpop: the replay of '%s' has reached its last frame", options.replay.c_str());
    if (options.shotsDir.empty()) return;
    std::string path = options.shotsDir + "/" + kReplayEndState;
    if (!quill::FileUtils::getInstance()->createDirectory(options.shotsDir + "/") ||
        !quill::ScriptRunner::writeStateFile(addState, path))
        log("featherpop: cannot write '%s'", path.c_str());
}

}  // namespace

bool runDrawsFrames(const DesktopOptions& options, const quill::Script* script) {
    if (!options.headless) return true;
    if (!script || options.shotsDir.empty()) return false;
    for (const quill::ScriptCommand& c : script->getCommands())
        if (c.kind == quill::ScriptCommand::Kind::Shot) return true;
    return false;
}

int runDesktop(int argc, char** argv, std::function<void(const DesktopOptions&)> startApplication,
               std::function<void(nlohmann::json&)> addState) {
    DesktopOptions options = DesktopOptions::parse(argc, argv);
    if (options.refused) return 2;
    std::optional<quill::InputRecording> replay;
    std::unique_ptr<DesktopRecording> replayDir;
    if (!options.replay.empty()) {
        replay = DesktopRecording::loadReplay(options);
        if (!replay) return kReplayRefused;
        if (options.dataDir.empty()) replayDir = DesktopRecording::temporaryDataDir(options);
        if (!options.script.empty()) {
            log("featherpop: a replay plays its own input; --script ignored");
            options.script.clear();
        }
    }
    if (!setUpFiles(options, argc > 0 ? argv[0] : nullptr)) return 3;
    if (replay && !DesktopRecording::prepareReplay(*replay)) return kReplayRefused;
    // A recorded run must be repeatable: fixed frames, and a fixed clock whose
    // start second is the seed of every random draw.
    const bool recorded = replay || !options.record.empty();
    if (recorded && !options.fixedClock) options.fixedClock = static_cast<std::int64_t>(std::time(nullptr));
    quill::HostCalls::setCurrent(std::make_unique<DesktopHostCalls>(
        options.adsFail,
        DesktopHostCalls::defaultAnalyticsLog(quill::FileUtils::getInstance()->getWritablePath())));
    struct HostCallsReset {
        ~HostCallsReset() { quill::HostCalls::setCurrent(nullptr); }
    } hostCallsReset;

    std::optional<quill::Script> script;
    if (!options.script.empty()) {
        script = quill::Script::load(options.script);
        if (!script->isLoaded()) return 1;
    } else if (!options.shotsDir.empty() && !replay) {
        log("featherpop: --shots without --script has nothing to write");
    }

    quill::Director* director = quill::Director::getInstance();
    director->setDesignResolutionSize({480.f, 800.f});
    director->setAnimationInterval(1.0 / 60.0);
    // A script counts frames, so its frames must be the same length on every
    // run; headless runs have no wall clock worth following either.
    director->setFixedStep(options.headless || script.has_value() || recorded);
    if (options.fixedClock) director->setClock(std::make_unique<quill::FixedClock>(*options.fixedClock));

    // A desktop screen is often wider than tall: letterbox it rather than
    // cut the game's height, with the play background in the side bars.
    director->setLetterboxWideFrames(true);
    director->setLetterboxBackdrop(letterboxBackdrop());
    const std::string dataDir = quill::FileUtils::getInstance()->getWritablePath();

    std::unique_ptr<DesktopWindow> window;
    if (options.headless) {
        auto renderer = std::make_unique<quill::OffscreenRenderer>(options.size);
        if (!renderer->isValid()) {
            log("featherpop: no off-screen renderer for %gx%g", static_cast<double>(options.size.width),
                static_cast<double>(options.size.height));
            return 1;
        }
        director->setFrameSize(options.size);
        director->setRenderer(std::move(renderer));
        // Headless runs are for checking what the game does; the recording
        // engine keeps them silent and repeatable.
        quill::AudioEngine::setInstance(nullptr);
    } else {
        DesktopWindowSettings remembered = DesktopWindowSettings::load(dataDir);
        window = DesktopWindow::open("Featherpop", options.sizeGiven ? options.size : remembered.size,
                                     options.renderer);
        if (!window) return 1;
        window->setFullscreen(options.fullscreen || (remembered.fullscreen && !options.sizeGiven));
        auto renderer = std::make_unique<quill::SdlRenderer>(
            window->getSdlWindow(), window->wantsSoftwareRenderer() ? quill::SdlRenderer::Kind::Software
                                                                    : quill::SdlRenderer::Kind::Accelerated);
        if (!renderer->isValid()) {
            log("featherpop: the window has no renderer");
            return 1;
        }
        director->setFrameSize(window->getDrawableSize());
        director->setRenderer(std::move(renderer));
        if (auto mixer = quill::MixerAudioEngine::open()) quill::AudioEngine::setInstance(std::move(mixer));
    }

    std::unique_ptr<DesktopRecording> recording;
    if (!options.record.empty()) recording = DesktopRecording::startRecording(options);
    if (window && replay) window->setPlayerInput(false);

    director->setDrawingEnabled(runDrawsFrames(options, script ? &*script : nullptr));
    startFirstScene(options, startApplication);
    // Menus and dialogs answer the arrows and Enter (a gamepad's d-pad and A).
    std::optional<quill::ui::KeyFocus> keyFocus;
    keyFocus.emplace();
    addState = [appState = std::move(addState), &keyFocus](nlohmann::json& out) {
        if (appState) appState(out);
        if (keyFocus) keyFocus->writeState(out);
    };
    std::optional<quill::InputReplay> replayer;
    if (replay) replayer.emplace(std::move(*replay));

    std::optional<quill::ScriptRunner> runner;
    if (script) {
        runner.emplace(*script, options.shotsDir);
        runner->setStateHook(std::move(addState));
    }

    std::optional<long> frameLimit = options.frames;
    if (options.headless && !frameLimit && !runner && !replayer) {
        log("featherpop: headless without --frames or --script; stopping after %ld frames",
            kDefaultHeadlessFrames);
        frameLimit = kDefaultHeadlessFrames;
    }

    using SteadyClock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(director->getAnimationInterval()));
    const int idleWaitMillis = static_cast<int>(director->getAnimationInterval() * 1000.0);
    auto last = SteadyClock::now();
    auto deadline = last + interval;
    long frames = 0;

    while (!director->isEnded() && !(frameLimit && frames >= *frameLimit)) {
        // In the background there is nothing to draw: sleep in the event
        // queue until the window comes back instead of spinning.
        if (window) window->pumpEvents(director->isAnimating() ? 0 : idleWaitMillis);
        if (director->isEnded()) break;
        if (replayer && !replayer->beforeFrame()) {
            finishReplay(options, addState);
            break;
        }
        if (runner && !runner->isFinished() && !runner->beforeFrame()) {
            // Headless runs end with their script; in a window the player
            // carries on from where it left the game.
            if (options.headless || director->isEnded()) break;
        }

        auto now = SteadyClock::now();
        double realDt = std::chrono::duration<double>(now - last).count();
        last = now;
        ++frames;
        if (!director->isAnimating()) continue;
        director->mainLoop(realDt);

        if (window) {
            // Deadlines rather than fixed sleeps: a frame that waited for the
            // display's refresh shortens the next sleep, so the rate stays at
            // 60 whatever the monitor runs at. Fallen far behind (a stall),
            // start counting afresh instead of rushing frames to catch up.
            now = SteadyClock::now();
            if (now > deadline + interval) deadline = now;
            std::this_thread::sleep_until(deadline);
            deadline += interval;
        }
    }

    if (options.headless) log("featherpop: ran %ld frames", frames);
    if (recording) recording->finish();
    if (window && !replayDir) {
        DesktopWindowSettings{window->getWindowedPixels(), window->isFullscreen()}.save(dataDir);
    }
    keyFocus.reset();
    director->reset();
    director->setRenderer(nullptr);
    director->setClock(nullptr);
    window.reset();
    quill::AudioEngine::setInstance(nullptr);
    return 0;
}

}  // namespace featherpop
