#include "app/GameApp.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Scene.h"

#include <fmt/format.h>

namespace lb {
namespace {

constexpr float HeadlessFrameSeconds = 1.0f / 60.0f;

void BuildScene(Scene& scene) { scene.CreateNode("Game"); }

} // namespace

int RunGame(const GameOptions& options) {
    const std::string dataDir = options.dataDir.empty() ? DefaultDataFolder() : options.dataDir;
    if (const std::string problem = PrepareWritableFolder(dataDir); !problem.empty()) {
        fmt::print(stderr, "game: {}\n", problem);
        return 1;
    }
    Log::OpenFile(dataDir + "/game.log");
    if (options.seed) Random::Seed(*options.seed);
    Scene scene;
    scene.SetPrefs(Prefs::Open(dataDir + "/prefs.json"));
    BuildScene(scene);
    const int64_t frames = options.frames.value_or(options.headless ? 1 : 0);
    for (int64_t i = 0; i < frames; ++i) scene.RunFrame(HeadlessFrameSeconds);
    Log::Info("Ran {} frames", frames);
    return 0;
}

} // namespace lb
