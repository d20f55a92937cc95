#include "app/GameApp.h"

#include "app/assembly/BattleScene.h"
#include "app/assembly/GalleryScene.h"
#include "app/assembly/GameScene.h"
#include "app/layouts/SaveFailureNoticeLayout.h"
#include "app/session/BattleWatch.h"
#include "app/session/ScriptRunner.h"
#include "app/session/SessionRecorder.h"
#include "config/SceneReferences.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/LateAudioBackend.h"
#include "platform/audio/MixRecording.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/files/Assets.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/BoundedJson.h"
#include "platform/files/FileSync.h"
#include "platform/files/InstanceLock.h"
#include "platform/files/Prefs.h"
#include "platform/files/SettingsFile.h"
#include "platform/render/Backend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteCatalog.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlUrlOpener.h"
#include "platform/system/DesktopSettings.h"
#include "platform/system/FrameLoop.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiSystem.h"
#include "save/DataManager.h"
#include "screens/SaveFailureNotice.h"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

namespace lb {
namespace {

// Headless: the null backend. A screenshot or a script (which may take pictures): the offscreen
// target. Otherwise: the window.
// The window opens where the player left it.
std::unique_ptr<Backend> OpenBackend(const GameOptions& options, const Settings& settings,
                                     std::string& error) {
    SdlBackendDef def;
    def.width = options.windowWidth;
    def.height = options.windowHeight;
    if (!options.screenshot.empty() || !options.script.empty()) return CreateSdlOffscreenBackend(def, error);
    if (options.headless) return std::make_unique<NullBackend>();
    def.iconPath = AssetPath("art/icons/Lanekeep.svg");
    def.placement = settings.window;
    def.fullscreen = settings.fullscreen;
    def.renderer = options.renderer;
    return CreateSdlWindowBackend(def, error);
}

// One line on stderr; a log line as well would print it twice.
int Fail(const std::string& problem) {
    fmt::print(stderr, "lanekeep: {}\n", problem);
    return 1;
}

// A replay is a headless scripted session in a copy of the recorded data folder, with the recorded seed.
std::string SetUpReplay(GameOptions& options, SessionHeader& header) {
    std::string error;
    const std::optional<RecordedSession> recorded = ReadRecordedSession(options.replay, error);
    if (!recorded) return error;
    header = recorded->header;
    const std::string folder = PrepareReplayFolder(options.replay, error);
    if (folder.empty()) return error;
    options.headless = true;
    options.script = options.replay;
    options.dataDir = folder;
    options.seed = header.seed;
    return {};
}

std::string VerifyReplay(const GameOptions& options, Scene& scene) {
    const std::string end = options.replay + ".end.json";
    std::string error;
    const std::optional<std::string> text = ReadRegularFile(end, error);
    if (!text) return fmt::format("{}: the recorded end state cannot be read: {}", end, error);
    const auto recorded = ParseBoundedJson<nlohmann::ordered_json>(*text, {}, error);
    if (!recorded)
        return fmt::format("{}: the recorded end state is not JSON the game writes ({})", end, error);
    const std::string difference = FirstDifference(*recorded, ScriptRunner::RecordState(scene));
    if (difference.empty()) return {};
    return fmt::format("the replay differs from the recording at {} (its data folder is kept in {})",
                       difference, options.dataDir);
}

// Stored times in a recorded or replayed session follow the session's own clock.
void UseSessionClock(Scene& scene, WallTime start) {
    if (SceneReferences* refs = SceneReferences::Registered(scene))
        if (auto* data = refs->Find<DataManager>())
            data->SetClock(std::make_shared<SessionClock>(scene.GetTime(), start));
}

// What the frames use, on the heap: in the browser the frame loop outlives RunGame's stack, which the
// page's first return to the browser takes back. Members in the order they are built, so that the scene
// goes before what it points into.
struct RunState {
    std::optional<InstanceLock> lock;
    SpriteCatalog catalog;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<LateAudioBackend> audio;
    std::unique_ptr<BattleSetup> battleSetup; // what the scene points into (content, factories)
    GameSceneParts gameParts;
    std::unique_ptr<Scene> scene;
    std::optional<MixRecording> tape; // --sound-out: what the scene's mixer played
    int64_t frames = 0;               // to run; negative: until the window closes
    int64_t ran = 0;
};

} // namespace

int RunGame(const GameOptions& given) {
    GameOptions options = given;
    SessionHeader session;
    if (!options.replay.empty())
        if (const std::string problem = SetUpReplay(options, session); !problem.empty()) return Fail(problem);
    const bool recording = !options.record.empty(), replaying = !options.replay.empty();
    if (recording) {
        session.seed = options.seed.value_or(std::random_device{}());
        options.seed = session.seed;
        session.clockStart = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    }

    const std::string dataDir = options.dataDir.empty() ? DefaultDataFolder() : options.dataDir;
    if (dataDir.empty())
        return Fail("no home folder to keep the saves in (HOME is unset and the password database has none); "
                    "name one with --data-dir");
    if (const std::string problem = PrepareWritableFolder(dataDir); !problem.empty()) return Fail(problem);
    const auto run = std::make_unique<RunState>();
    std::string lockError;
    std::optional<InstanceLock> lock = InstanceLock::Acquire(dataDir, lockError);
    if (!lock) return Fail(lockError);
    run->lock.emplace(std::move(*lock));
    if (!Log::OpenFile(dataDir + "/game.log"))
        Log::Warning("Cannot write the log file {}/game.log; the log goes to the terminal only", dataDir);
    if (options.seed) Random::Seed(*options.seed);

    SpriteCatalog& catalog = run->catalog;
    if (const std::string problem = catalog.Load(AssetPath("art")); !problem.empty()) return Fail(problem);
    // Checked alike in every mode, headless too: a broken install stops every run the same way. The
    // catalog has read every picture's header and this the font's; each picture is drawn on first use,
    // at the size it is drawn, and the font opened by the backend that draws text.
    if (const std::string problem = CheckFont(); !problem.empty()) return Fail(problem);
    std::string error;
    SettingsFile settings = SettingsFile::Open(dataDir + "/settings.json");
    run->backend = OpenBackend(options, settings.Get(), error);
    if (!run->backend) return Fail(error);
    Backend& backend = *run->backend;
    const bool soundDevice = !options.headless && options.screenshot.empty() && options.script.empty() &&
                             options.soundOut.empty() && !options.battle && options.scene == "game";
    // --sound-out: the device's mixer without the device, fed frame by frame; made in step, so that the
    // same run always writes the same samples.
    std::unique_ptr<AudioMixer> soundTape =
        options.soundOut.empty() ? nullptr
                                 : std::make_unique<AudioMixer>(AudioMixerDef{.loopsOnWorker = false});
    std::optional<MixRecording>& tape = run->tape;
    if (soundTape) {
        // Found out now rather than after a long run.
        if (!std::ofstream(options.soundOut, std::ios::binary))
            return Fail(fmt::format("cannot write the sound recording {}", options.soundOut));
        tape.emplace(*soundTape);
    }
    // The sound device opens once the first frame is on screen: nothing is heard before it, and the
    // window shows sooner. What the scene asks of it meanwhile waits for it.
    std::unique_ptr<LateAudioBackend>& audio = run->audio;
    if (soundDevice) audio = std::make_unique<LateAudioBackend>([] { return CreateSdlAudioBackend(); });
    LateAudioBackend* const soundCard = audio.get();
    Log::Info("{}; video driver: {}; renderer: {}; audio device: {}; data folder: {}; assets: {}",
              VersionText(), backend.VideoDriver(), backend.RendererName(),
              audio ? "after the first frame" : "none", dataDir, AssetsFolder());

    std::unique_ptr<BattleSetup>& battleSetup = run->battleSetup;
    GameSceneParts& gameParts = run->gameParts;
    run->scene = std::make_unique<Scene>();
    Scene& scene = *run->scene;
    Input& input = scene.AddSystem<Input>();
    // The recorder sees each frame's input before the interface acts on it, and snapshots the data
    // folder before the game opens it.
    SessionRecorder* recorder =
        recording ? &scene.AddSystem<SessionRecorder>(SessionRecorderDef{options.record, dataDir, session})
                  : nullptr;
    if (recorder)
        if (const std::string problem = recorder->Begin(); !problem.empty()) return Fail(problem);
    scene.AddSystem<DesktopSettings>(std::move(settings), backend.Window());
    // A trial battle plays on the player's record but keeps whatever it changes in memory.
    const std::string prefsPath = dataDir + "/prefs.json";
    scene.SetPrefs(options.battle ? Prefs::OpenReadOnly(prefsPath) : Prefs::Open(prefsPath));
    scene.AddSystem<UiSystem>();
    scene.AddSystem<UiFocus>();
    RenderSystem& render = scene.AddSystem<RenderSystem>(backend.GetRenderer(), catalog);

    if (options.battle) {
        if (soundTape) {
            std::optional<SoundBank> bank = SoundBank::Load(AssetPath("data/sounds.json"), error);
            if (!bank) return Fail(error);
            scene.AddSystem<AudioPlayer>(std::move(*bank), std::move(soundTape));
        }
        // Without a window there are no keys: the watcher sends the units itself.
        const bool autoPlay = options.headless || !options.screenshot.empty();
        const std::string problem =
            BuildBattleWatchScene(scene, battleSetup, *options.battle, options.dungeon, autoPlay);
        if (!problem.empty()) return Fail(problem);
    } else if (options.scene == "gallery") {
        BuildGalleryScene(scene);
    } else {
        GameSceneDef sceneDef;
        if (soundTape)
            sceneDef.audio = std::move(soundTape);
        else
            sceneDef.audio = std::move(audio);
        sceneDef.dataFolder = dataDir;
        // Only the window opens the store page; other runs log the address.
        if (soundDevice) sceneDef.urlOpener = CreateSdlUrlOpener();
        if (const std::string problem = BuildGameScene(scene, gameParts, std::move(sceneDef));
            !problem.empty())
            return Fail(problem);
        const NodeHandle notice = BuildSaveFailureNotice(scene);
        auto showNotice = [shownIn = &scene, notice, dataDir](const std::string& reason) {
            if (Node* node = shownIn->Get(notice))
                if (auto* shown = node->GetComponent<SaveFailureNotice>()) shown->Show(reason, dataDir);
        };
        scene.GetPrefs().SetSaveFailureHandler(showNotice);
        // A browser's storage that refuses the copy loses the progress just as a full disk would.
        SetFileSyncFailureHandler(showNotice);
    }
    if (recording || replaying) UseSessionClock(scene, session.clockStart);
    auto finishRecording = [&]() -> std::string {
        if (tape) {
            if (std::string problem = tape->Save(options.soundOut); !problem.empty()) return problem;
            const MixLevels levels = tape->Levels();
            Log::Info(
                "Wrote the sound of the run to {}: peak {:.3f} of full scale, {:.4f} % of samples at it",
                options.soundOut, levels.peak, 100.0 * levels.fullScaleShare);
        }
        return recorder ? recorder->Finish(scene) : std::string();
    };

    // One frame: the backend's events, then the scene. A script steps its own frames of 1/60 s. Only
    // what lives on the heap: the browser runs its frames once RunGame's stack is gone.
    auto frame = [r = run.get(), in = &input](float seconds) {
        if (!r->backend->PollEvents(*in)) return false;
        r->scene->RunFrame(seconds);
        if (r->tape) r->tape->Advance(seconds);
        return true;
    };

    if (!options.script.empty()) {
        render.SetDrawEveryFrame(false); // draws only the frames it takes pictures of
        ScriptRunnerDef def;
        def.runFrame = [&](float seconds) { frame(seconds); };
        def.screenshot = [&](const std::string& path) {
            render.Draw(scene);
            return backend.SaveScreenshot(path);
        };
        def.battle = [&] { return BattleState(scene, &gameParts); };
        def.currentScreen = [&] { return CurrentScreenName(scene, gameParts); };
        def.screenClassNames = ScreenClassNames();
        def.controller = backend.Controller();
        // The tutorial's hand too: a session can check where it points.
        def.screenClassNames.emplace_back("ClickHereAnimation");
        ScriptRunner runner(scene, input, def);
        const ScriptResult result = runner.RunFile(options.script);
        Log::Info("Ran {} frames of {}", runner.FramesRun(), options.script);
        if (!result.ok) return Fail(result.message);
        if (const std::string problem = finishRecording(); !problem.empty()) return Fail(problem);
        if (replaying && options.verify) {
            if (const std::string problem = VerifyReplay(options, scene); !problem.empty())
                return Fail(problem);
            fmt::print("lanekeep: the replay ends with the recorded player record and preferences\n");
        }
        if (replaying) std::filesystem::remove_all(options.dataDir);
        return 0;
    }

    // The frame loop: a window runs until it is closed (or for --frames), everything else for
    // --frames (default 1).
    const bool windowed = options.screenshot.empty() && !options.headless;
    run->frames = options.frames.value_or(windowed ? -1 : 1);
    RunFrameLoop([r = run.get(), frame, soundCard] {
        if ((r->frames >= 0 && r->ran >= r->frames) || r->scene->QuitRequested()) return false;
        if (r->ran == 1 && soundCard) {
            soundCard->Open(); // a failure has said so and plays silently
            if (soundCard->DeviceName() != "none") Log::Info("Audio device: {}", soundCard->DeviceName());
        }
        if (!frame(r->backend->FrameSeconds())) return false;
        ++r->ran;
        return true;
    });
    Log::Info("Ran {} frames", run->ran);
    if (const std::string problem = finishRecording(); !problem.empty()) return Fail(problem);
    if (!options.screenshot.empty()) {
        if (const std::string problem = backend.SaveScreenshot(options.screenshot); !problem.empty())
            return Fail(problem);
        Log::Info("Saved the screenshot {}", options.screenshot);
    }
    return 0;
}

} // namespace lb
