// The developer console: any command line, run in the whole game scene, gets one reply and leaves a
// record the game can store and load as it is. An input is lines; each is typed into the console and
// run, then one frame plays. A line starting with "!" is a tester's action instead: "!click PATH",
// "!key K" or "!frames N" (N up to 120), so that commands also meet a battle or another screen.
//
// The scene is built anew every 100 inputs (a build takes a good part of a second), so that what
// inputs leave beyond the record (a battle running, another screen) does not pile up; between
// rebuilds each input starts from the same record, time scale and random draws.

#include "FuzzCheck.h"
#include "app/assembly/GameScene.h"
#include "app/session/ScriptRunner.h"
#include "battle/step/Cheating.h"
#include "config/Singleton.h"
#include "console/CheatingConsole.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiSystem.h"
#include "save/DataManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

using namespace lb;

namespace {

constexpr int InputsPerScene = 100;
constexpr size_t MaxLines = 24;
constexpr int MaxFrames = 120;

struct Session {
    GameSceneParts parts; // outlives the scene
    Scene scene;
    Input* input = &scene.AddSystem<Input>();
    ScriptRunner runner{scene, *input};
    CheatingConsole* console = nullptr;
    DataManager* data = nullptr;
    DataGame start;
    RecordBounds bounds;

    Session() {
        scene.AddSystem<UiSystem>();
        Random::Seed(1);
        fuzz::Require(BuildGameScene(scene, parts).empty(), "the game scene builds");
        console = FindComponentInScene<CheatingConsole>(scene);
        data = FindComponentInScene<DataManager>(scene);
        fuzz::Require(console && data, "the scene has its console and record");
        // The loading bar would take every tap for its seconds.
        if (Node* loading = scene.Get(parts.LoadingGame)) loading->SetActive(false);
        runner.Run("frames 2", "fuzz");
        start = data->Data;
        const std::optional<RecordBounds> content = data->ContentBounds();
        fuzz::Require(content.has_value(), "the content bounds the record");
        bounds = *content;
    }
};

bool AllFinite(const DataGame& d) {
    const float values[] = {d.Coin,
                            d.Gem,
                            d.CurrentCoinNeedToUpgradeFood,
                            d.CurrentCoinNeedToUpgradeHealthCastle,
                            d.CurrentLevelFood,
                            d.CurrentLevelHealth,
                            d.BaseCoinUpgradeFood,
                            d.BaseCoinUpgradeHealtCastle,
                            d.CurrentProgressMission,
                            d.BoostSpeedGameTime};
    return std::all_of(std::begin(values), std::end(values), [](float v) { return std::isfinite(v); });
}

// What any command or frame must leave: a record that stores, reads back equal, and needs no repair
// at the next start.
void CheckRecord(const Session& game) {
    const DataGame& d = game.data->Data;
    fuzz::Require(AllFinite(d), "every stored number is finite");
    DataGame repaired = d;
    fuzz::Require(RepairDataGame(repaired, game.bounds).empty(),
                  "the record needs no repair at the next start");
    const ParsedDataGame again = ParseDataGame(ToJsonText(d));
    fuzz::Require(again.data && *again.data == d, "the record reads back equal");
    const Cheating* speed = Cheating::Instance();
    fuzz::Require(speed && speed->GetTimeScale() >= 0.0f &&
                      speed->GetTimeScale() <= CheatingConsole::MaxTimeScale,
                  "the time scale stays within what the console sets");
}

size_t Replies(const LogCapture& log) {
    return static_cast<size_t>(std::count_if(log.Lines().begin(), log.Lines().end(), [](const LogLine& l) {
        return l.text.starts_with("Console reply: ");
    }));
}

void Act(Session& game, std::string_view line, const LogCapture& log) {
    if (line.starts_with("!frames ")) {
        int frames = 0;
        const std::string_view count = line.substr(8);
        std::from_chars(count.data(), count.data() + count.size(), frames);
        game.runner.Run("frames " + std::to_string(std::clamp(frames, 1, MaxFrames)), "fuzz");
    } else if (line.starts_with("!click ") || line.starts_with("!key ")) {
        game.runner.Run(line.substr(1), "fuzz"); // a missing or covered node only ends this line
    } else {
        const size_t before = Replies(log);
        game.console->Submit(std::string(line));
        fuzz::Require(Replies(log) == before + 1, "every command line gets one reply");
        game.runner.Run("frames 1", "fuzz");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static std::unique_ptr<Session> game;
    static int inputs = 0;
    LogCapture quiet; // every command logs a line or two
    if (!game || ++inputs % InputsPerScene == 0) {
        game.reset();
        game = std::make_unique<Session>();
    }
    game->data->Data = game->start;
    Cheating::Instance()->SetTimeScale(1.0f);
    Random::Seed(7);

    std::string_view rest(reinterpret_cast<const char*>(bytes), size);
    for (size_t lines = 0; !rest.empty() && lines < MaxLines; ++lines) {
        const size_t end = rest.find('\n');
        Act(*game, rest.substr(0, end), quiet);
        CheckRecord(*game);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return 0;
}
