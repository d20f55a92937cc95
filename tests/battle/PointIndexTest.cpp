#include "battle/step/PointIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace lb {
namespace {

/// The answer the index must give: a plain scan, the earlier item on a tie.
size_t Scan(const std::vector<Vec2>& points, Vec2 q) {
    size_t best = PointIndex::None;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < points.size(); ++i) {
        const float dx = points[i].x - q.x, dy = points[i].y - q.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Coarse coordinates make exact ties and duplicates common; a few far, infinite and NaN coordinates
// check that such items are never taken and never hide a nearer one.
float Coordinate(std::mt19937& rng) {
    const int pick = std::uniform_int_distribution<int>(0, 99)(rng);
    if (pick == 0) return std::numeric_limits<float>::quiet_NaN();
    if (pick == 1) return std::numeric_limits<float>::infinity();
    if (pick == 2) return 1e30f;
    if (pick < 60) return static_cast<float>(std::uniform_int_distribution<int>(-4, 4)(rng)) * 0.25f;
    return std::uniform_real_distribution<float>(-3.0f, 3.0f)(rng);
}

TEST(PointIndex, AgreesWithThePlainScanThroughAssignsMovesAppendsAndRemovals) {
    std::mt19937 rng(12345);
    for (int layout = 0; layout < 400; ++layout) {
        std::vector<Vec2> points;
        PointIndex index;
        // Up to a few runs of the index, now and then many.
        const int most = layout % 8 == 0 ? 400 : 90;
        const int count = std::uniform_int_distribution<int>(0, most)(rng);
        for (int i = 0; i < count; ++i)
            points.push_back({Coordinate(rng), Coordinate(rng)});
        index.Assign(points);
        for (int op = 0; op < 40; ++op) {
            const int kind = std::uniform_int_distribution<int>(0, 2)(rng);
            if (kind == 0) {
                points.push_back({Coordinate(rng), Coordinate(rng)});
                index.PushBack(points.back());
            } else if (kind == 1 && !points.empty()) {
                const size_t slot = std::uniform_int_distribution<size_t>(0, points.size() - 1)(rng);
                points[slot] = points.back();
                points.pop_back();
                index.SwapRemove(slot);
            } else if (kind == 2) {
                // A frame's moves: mostly small steps, sometimes far jumps that reorder the lot, or
                // a coordinate that becomes NaN or stops being one.
                const bool scramble = std::uniform_int_distribution<int>(0, 5)(rng) == 0;
                for (Vec2& p : points)
                    if (scramble || std::uniform_int_distribution<int>(0, 19)(rng) == 0)
                        p = {Coordinate(rng), Coordinate(rng)};
                    else
                        p += {std::uniform_real_distribution<float>(-0.3f, 0.3f)(rng),
                              std::uniform_real_distribution<float>(-0.3f, 0.3f)(rng)};
                index.Assign(points);
            }
            ASSERT_EQ(index.Size(), points.size());
            for (int query = 0; query < 10; ++query) {
                const Vec2 q{Coordinate(rng), Coordinate(rng)};
                ASSERT_EQ(index.Nearest(q), Scan(points, q))
                    << "layout " << layout << " op " << op << " query (" << q.x << ", " << q.y << ")";
            }
        }
    }
}

} // namespace
} // namespace lb
