#include "platform/ui/FocusNavigation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace lb {

namespace {

// Where `b` stands seen from `from` going `direction`: how far along, how far off the line (between
// centres), the gap between the two across it, and whether they overlap across by a quarter of the
// narrower one (in line).
struct Bearing {
    float along, across, gap;
    bool inLine;
};

Bearing BearingOf(const FocusBox& from, const FocusBox& b, FocusDirection direction) {
    const bool horizontal = direction == FocusDirection::Left || direction == FocusDirection::Right;
    const float sign = direction == FocusDirection::Right || direction == FocusDirection::Up ? 1.0f : -1.0f;
    const Vec2 d = b.Centre() - from.Centre();
    const float lo = horizontal ? std::max(from.min.y, b.min.y) : std::max(from.min.x, b.min.x);
    const float hi = horizontal ? std::min(from.max.y, b.max.y) : std::min(from.max.x, b.max.x);
    const float narrower = horizontal ? std::min(from.max.y - from.min.y, b.max.y - b.min.y)
                                      : std::min(from.max.x - from.min.x, b.max.x - b.min.x);
    return {(horizontal ? d.x : d.y) * sign, std::fabs(horizontal ? d.y : d.x), std::max(0.0f, lo - hi),
            hi - lo >= 0.25f * narrower};
}

} // namespace

std::optional<size_t> NearestInDirection(const std::vector<FocusBox>& boxes, const FocusBox& from,
                                         FocusDirection direction) {
    // First among the boxes in line or close to it (within about 27 degrees); only when none is, any
    // box that way, so that a direction with something in it always moves.
    for (const bool strict : {true, false}) {
        std::optional<size_t> best;
        float bestScore = INFINITY;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Bearing b = BearingOf(from, boxes[i], direction);
            if (b.along <= 1.0f || (strict && !b.inLine && b.along < 2.0f * b.across)) continue;
            const float score = b.along + 3.0f * b.gap + (b.inLine ? 0.25f : 1.0f) * b.across;
            if (score < bestScore) {
                bestScore = score;
                best = i;
            }
        }
        if (best) return best;
    }
    return std::nullopt;
}

std::vector<size_t> ReadingOrder(const std::vector<FocusBox>& boxes) {
    std::vector<size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return boxes[a].Centre().y > boxes[b].Centre().y; });
    std::vector<int> row(boxes.size(), 0);
    int current = -1;
    float rowBottom = INFINITY;
    for (size_t i : order) {
        if (boxes[i].Centre().y < rowBottom) {
            ++current;
            rowBottom = boxes[i].min.y;
        }
        row[i] = current;
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (row[a] != row[b]) return row[a] < row[b];
        return boxes[a].Centre().x < boxes[b].Centre().x;
    });
    return order;
}

} // namespace lb
