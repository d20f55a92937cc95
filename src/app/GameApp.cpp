#include "app/GameApp.h"

#include "app/BattleScene.h"
#include "app/BattleWatch.h"
#include "app/GalleryScene.h"
#include "app/GameScene.h"
#include "app/ScriptRunner.h"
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

// Headless: the null backend. A screenshot or a script (which may take pictures): the offscreen
// target. Otherwise: the window.
std::unique_ptr<Backend> OpenBackend(const GameOptions& options, std::string& error) {
    if (!options.screenshot.empty() || !options.script.empty()) return CreateSdlOffscreenBackend({}, error);
    if (options.headless) return std::make_unique<NullBackend>();
    return CreateSdlWindowBackend({}, error);
}

// One line on stderr; a log line as well would print it twice.
int Fail(const std::string& problem) {
    fmt::print(stderr, "lanekeep: {}\n", problem);
    return 1;
}

} // namespace

int RunGame(const GameOptions& options) {
    const std::string dataDir = options.dataDir.empty() ? DefaultDataFolder() : options.dataDir;
    if (const std::string problem = PrepareWritableFolder(dataDir); !problem.empty()) return Fail(problem);
    Log::OpenFile(dataDir + "/game.log");
    if (options.seed) Random::Seed(*options.seed);

    SpriteCatalog catalog;
    if (const std::string problem = catalog.Load(AssetPath("art")); !problem.empty()) return Fail(problem);
    // Checked alike in every mode, headless too: a broken install stops every run the same way.
    if (const std::string problem = CheckFontAndArt(catalog); !problem.empty()) return Fail(problem);
    std::string error;
    const std::unique_ptr<Backend> backend = OpenBackend(options, error);
    if (!backend) return Fail(error);

    // What the scene points into (content, factories): declared first, so it outlives the scene.
    std::unique_ptr<BattleSetup> battleSetup;
    GameSceneParts gameParts;
    Scene scene;
    // A trial battle plays on the player's record but keeps whatever it changes in memory.
    const std::string prefsPath = dataDir + "/prefs.json";
    scene.SetPrefs(options.battle ? Prefs::OpenReadOnly(prefsPath) : Prefs::Open(prefsPath));
    Input& input = scene.AddSystem<Input>();
    scene.AddSystem<UiSystem>();
    RenderSystem& render = scene.AddSystem<RenderSystem>(backend->GetRenderer(), catalog);

    if (options.battle) {
        // Without a window there are no keys: the watcher sends the units itself.
        const bool autoPlay = options.headless || !options.screenshot.empty();
        const std::string problem =
            BuildBattleWatchScene(scene, battleSetup, *options.battle, options.dungeon, autoPlay);
        if (!problem.empty()) return Fail(problem);
    } else if (options.scene == "gallery") {
        BuildGalleryScene(scene);
    } else {
        const bool soundDevice = !options.headless && options.screenshot.empty() && options.script.empty();
        if (const std::string problem = BuildGameScene(scene, gameParts, {soundDevice, dataDir}); !problem.empty())
            return Fail(problem);
    }

    // One frame: the backend's events, then the scene. A script steps its own frames of 1/60 s.
    auto frame = [&](float seconds) {
        if (!backend->PollEvents(input)) return false;
        scene.RunFrame(seconds);
        return true;
    };

    if (!options.script.empty()) {
        render.SetDrawEveryFrame(false); // draws only the frames it takes pictures of
        ScriptRunnerDef def;
        def.runFrame = [&](float seconds) { frame(seconds); };
        def.screenshot = [&](const std::string& path) {
            render.Draw(scene);
            return backend->SaveScreenshot(path);
        };
        def.battle = [&] { return BattleState(scene, &gameParts); };
        def.currentScreen = [&] { return CurrentScreenName(scene, gameParts); };
        def.screenClassNames = ScreenClassNames();
        ScriptRunner runner(scene, input, def);
        const ScriptResult result = runner.RunFile(options.script);
        Log::Info("Ran {} frames of {}", runner.FramesRun(), options.script);
        if (!result.ok) return Fail(result.message);
        return 0;
    }

    // The frame loop: a window runs until it is closed (or for --frames), everything else for
    // --frames (default 1).
    const bool windowed = options.screenshot.empty() && !options.headless;
    const int64_t frames = options.frames.value_or(windowed ? -1 : 1);
    int64_t ran = 0;
    while ((frames < 0 || ran < frames) && frame(backend->FrameSeconds())) ++ran;
    Log::Info("Ran {} frames", ran);
    if (!options.screenshot.empty()) {
        if (const std::string problem = backend->SaveScreenshot(options.screenshot); !problem.empty()) return Fail(problem);
        Log::Info("Saved the screenshot {}", options.screenshot);
    }
    return 0;
}

} // namespace lb
