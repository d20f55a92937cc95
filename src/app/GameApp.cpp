#include "app/GameApp.h"

#include "app/BattleScene.h"
#include "app/BattleWatch.h"
#include "app/GalleryScene.h"
#include "platform/Assets.h"
#include "platform/AtomicFile.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/render/Backend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteCatalog.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/UiSystem.h"

#include <fmt/format.h>

#include <memory>

namespace lb {
namespace {

void BuildGameScene(Scene& scene) { scene.CreateNode("Game"); }

// Headless: the null backend. A screenshot: the offscreen target. Otherwise: the window.
std::unique_ptr<Backend> OpenBackend(const GameOptions& options, std::string& error) {
    if (!options.screenshot.empty()) return CreateSdlOffscreenBackend({}, error);
    if (options.headless) return std::make_unique<NullBackend>();
    return CreateSdlWindowBackend({}, error);
}

// One line on stderr; a log line as well would print it twice.
int Fail(const std::string& problem) {
    fmt::print(stderr, "game: {}\n", problem);
    return 1;
}

} // namespace

int RunGame(const GameOptions& options) {
    const std::string dataDir = options.dataDir.empty() ? DefaultDataFolder() : options.dataDir;
    if (const std::string problem = PrepareWritableFolder(dataDir); !problem.empty()) {
        fmt::print(stderr, "game: {}\n", problem);
        return 1;
    }
    Log::OpenFile(dataDir + "/game.log");
    if (options.seed) Random::Seed(*options.seed);

    SpriteCatalog catalog;
    if (const std::string problem = catalog.Load(AssetPath("art")); !problem.empty()) return Fail(problem);
    std::string error;
    const std::unique_ptr<Backend> backend = OpenBackend(options, error);
    if (!backend) return Fail(error);

    std::unique_ptr<BattleSetup> battleSetup; // what the battle scene points into: outlives the scene
    Scene scene;
    scene.SetPrefs(Prefs::Open(dataDir + "/prefs.json"));
    Input& input = scene.AddSystem<Input>();
    scene.AddSystem<UiSystem>();
    RenderSystem& render = scene.AddSystem<RenderSystem>(backend->GetRenderer(), catalog);
    if (!options.headless || !options.screenshot.empty())
        if (const std::string problem = render.Textures().CheckAll(); !problem.empty()) return Fail(problem);

    if (options.battle) {
        // Without a window there are no keys: the watcher sends the units itself.
        const bool autoPlay = options.headless || !options.screenshot.empty();
        const std::string problem =
            BuildBattleWatchScene(scene, battleSetup, *options.battle, options.dungeon, autoPlay);
        if (!problem.empty()) return Fail(problem);
    } else if (options.scene == "gallery")
        BuildGalleryScene(scene);
    else
        BuildGameScene(scene);

    // The one frame loop: a window runs until it is closed (or for --frames), everything else for
    // --frames (default 1).
    const bool windowed = options.screenshot.empty() && !options.headless;
    const int64_t frames = options.frames.value_or(windowed ? -1 : 1);
    int64_t ran = 0;
    while (frames < 0 || ran < frames) {
        if (!backend->PollEvents(input)) break;
        scene.RunFrame(backend->FrameSeconds());
        ++ran;
    }
    Log::Info("Ran {} frames", ran);
    if (!options.screenshot.empty()) {
        if (const std::string problem = backend->SaveScreenshot(options.screenshot); !problem.empty()) return Fail(problem);
        Log::Info("Saved the screenshot {}", options.screenshot);
    }
    return 0;
}

} // namespace lb
