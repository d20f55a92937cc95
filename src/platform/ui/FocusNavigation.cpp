#include "platform/ui/FocusNavigation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace lb {

std::optional<size_t> NearestInDirection(const std::vector<FocusBox>& boxes, const FocusBox& from,
                                         FocusDirection direction) {
    const bool horizontal = direction == FocusDirection::Left || direction == FocusDirection::Right;
    const float sign = direction == FocusDirection::Right || direction == FocusDirection::Up ? 1.0f : -1.0f;
    const Vec2 c = from.Centre();
    std::optional<size_t> best;
    float bestScore = INFINITY;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const FocusBox& b = boxes[i];
        const Vec2 d = b.Centre() - c;
        const float along = (horizontal ? d.x : d.y) * sign;
        if (along <= 1.0f) continue;
        // The gap between the two boxes across the direction; nothing when they overlap.
        const float lo = horizontal ? std::max(from.min.y, b.min.y) : std::max(from.min.x, b.min.x);
        const float hi = horizontal ? std::min(from.max.y, b.max.y) : std::min(from.max.x, b.max.x);
        const float gap = std::max(0.0f, lo - hi);
        const float across = std::fabs(horizontal ? d.y : d.x);
        const float score = along + 3.0f * gap + 0.25f * across;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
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
