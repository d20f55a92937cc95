/*
 * Answers nearest-point queries from two views of the same points: _points by item number, and
 * _byX, a copy sorted by x. Assign, PushBack and SwapRemove change both together, because Find and
 * Nearest binary search _byX and depend on its order. Nearest starts at the query's x and walks
 * outward on both sides until the x distance alone rules out the rest.
 */
#include "battle/step/PointIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lb {

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

constexpr auto ByX = [](const auto& a, const auto& b) { return a.x < b.x; };
constexpr auto XBelow = [](const auto& e, float x) { return e.x < x; };

} // namespace

void PointIndex::Assign(std::span<const Vec2> points) {
    if (SameItems(points)) {
        // Items move little between calls, so the last order by x is nearly right: mend it.
        for (Entry& e : _byX)
            e.x = points[e.item].x, e.y = points[e.item].y;
        _points.assign(points.begin(), points.end());
        // The budget averages eight moves per entry. If it runs out, _byX is partly sorted but
        // still holds each entry once, so the full sort can finish the job.
        if (!InsertionSort(_byX.size() * 8)) std::sort(_byX.begin(), _byX.end(), ByX);
        return;
    }
    _points.assign(points.begin(), points.end());
    _byX.clear();
    // A NaN x would break the strict ordering that the sort and the binary searches need.
    for (size_t i = 0; i < _points.size(); ++i)
        if (!std::isnan(_points[i].x)) _byX.push_back({_points[i].x, _points[i].y, static_cast<uint32_t>(i)});
    std::sort(_byX.begin(), _byX.end(), ByX);
}

bool PointIndex::SameItems(std::span<const Vec2> points) const {
    if (points.size() != _points.size()) return false;
    for (size_t i = 0; i < points.size(); ++i)
        if (std::isnan(points[i].x) != std::isnan(_points[i].x)) return false;
    return true;
}

bool PointIndex::InsertionSort(size_t budget) {
    for (size_t i = 1; i < _byX.size(); ++i) {
        const Entry e = _byX[i];
        size_t j = i;
        for (; j > 0 && e.x < _byX[j - 1].x && budget > 0; --j, --budget)
            _byX[j] = _byX[j - 1];
        // Written back even when the budget has run out, or this entry would be lost and its
        // neighbour doubled.
        _byX[j] = e;
        if (budget == 0) return false;
    }
    return true;
}

void PointIndex::Insert(uint32_t item, Vec2 p) {
    if (std::isnan(p.x)) return;
    const Entry e{p.x, p.y, item};
    _byX.insert(std::upper_bound(_byX.begin(), _byX.end(), e, ByX), e);
}

std::vector<PointIndex::Entry>::iterator PointIndex::Find(uint32_t item, float x) {
    if (std::isnan(x)) return _byX.end();
    // Jumps to the first entry with this x, then scans the equal ones for the item number.
    auto it = std::lower_bound(_byX.begin(), _byX.end(), x, XBelow);
    for (; it != _byX.end() && it->x == x; ++it)
        if (it->item == item) return it;
    return _byX.end();
}

void PointIndex::PushBack(Vec2 p) {
    Insert(static_cast<uint32_t>(_points.size()), p);
    _points.push_back(p);
}

void PointIndex::SwapRemove(size_t slot) {
    const size_t last = _points.size() - 1;
    // The old x is the search key, so the entry goes before _points[slot] is overwritten. With
    // four items, removing 1 erases its entry, renumbers entry 3 to 1 and copies point 3 into slot
    // 1.
    if (auto it = Find(static_cast<uint32_t>(slot), _points[slot].x); it != _byX.end()) _byX.erase(it);
    if (slot != last) {
        if (auto it = Find(static_cast<uint32_t>(last), _points[last].x); it != _byX.end())
            it->item = static_cast<uint32_t>(slot);
        _points[slot] = _points[last];
    }
    _points.pop_back();
}

size_t PointIndex::Nearest(Vec2 q) const {
    // Every distance is at least sqrt(dx*dx) computed alike (rounding is monotonic), and that bound
    // only grows going outward, so a side is done once its next bound exceeds the best distance.
    const auto bound = [&](const Entry& e) {
        const float dx = e.x - q.x;
        return std::sqrt(dx * dx);
    };
    float bestDistance = Infinity;
    size_t best = None;
    size_t right =
        static_cast<size_t>(std::lower_bound(_byX.begin(), _byX.end(), q.x, XBelow) - _byX.begin());
    size_t left = right; // entries [0, left) are still to the left
    bool leftOpen = left > 0, rightOpen = right < _byX.size();
    while (leftOpen || rightOpen) {
        const bool goLeft = leftOpen && (!rightOpen || bound(_byX[left - 1]) < bound(_byX[right]));
        const Entry& e = goLeft ? _byX[left - 1] : _byX[right];
        // An equal bound is still measured, since that item may tie and have the lower number. For
        // q (0,0) with points (1,1) and (3,0), distance 1.41 is found first and the bound 3 closes
        // the right side.
        if (bound(e) > bestDistance) {
            (goLeft ? leftOpen : rightOpen) = false;
            continue;
        }
        const float dx = e.x - q.x, dy = e.y - q.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < Infinity && (d < bestDistance || (d == bestDistance && e.item < best))) {
            bestDistance = d;
            best = e.item;
        }
        if (goLeft)
            leftOpen = --left > 0;
        else
            rightOpen = ++right < _byX.size();
    }
    return best;
}

} // namespace lb
