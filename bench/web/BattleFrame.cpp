// BM_BattleFrame in the browser: one whole battle frame (no drawing) of N units a side, built as the
// native benchmark builds it (BattleBench.h), timed by the page's clock. Prints one JSON line per N;
// battle_frame.html shows them and bench/web_figures.py reads them.

#include "BattleBench.h"
#include "platform/files/Assets.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main() {
    lb::SetProgramFolder("/"); // the assets are packed where an installed copy keeps them
    for (const int perSide : {50, 200, 1000}) {
        bench::BattleBench battle(perSide);
        std::vector<double> frames;
        for (int i = 0; i < bench::MeasuredFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            battle.scene.RunFrame(bench::Step);
            frames.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(frames.begin(), frames.end());
        double sum = 0;
        for (const double f : frames)
            sum += f;
        const size_t living = lb::Game::GetOwnEntity().size() + lb::Game::GetnemyEntity().size();
        std::printf(
            "{\"per_side\": %d, \"mean_ms\": %.3f, \"median_ms\": %.3f, \"units\": %zu, \"touching\": %zu}\n",
            perSide, sum / static_cast<double>(frames.size()), frames[frames.size() / 2], living,
            lb::PhysicsWorld::Of(battle.scene).TouchingPairCount());
    }
    std::printf("done\n");
    return 0;
}
