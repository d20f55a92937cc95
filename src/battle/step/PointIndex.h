#pragma once
// The positions of a list's items with an order by x, so that the nearest item to a point is found by
// sweeping outward from it instead of scanning the whole list. Answers exactly as the plain scan:
// the smallest sqrt(dx*dx + dy*dy), the earlier item on equal distance, nothing for an item whose
// distance is not finite.

#include "platform/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lb {

class PointIndex {
public:
    /// Returned by Nearest when no item qualifies.
    static constexpr size_t None = static_cast<size_t>(-1);

    /// Replaces every item: item i is at points[i].
    void Assign(std::span<const Vec2> points);
    /// Appends item Size() at `p`.
    void PushBack(Vec2 p);
    /// Removes item `slot`; the last item takes its number, as the lists do.
    void SwapRemove(size_t slot);
    /// The item nearest to `q`, or None.
    size_t Nearest(Vec2 q) const;
    size_t Size() const { return _points.size(); }
    /// Where item `item` is.
    Vec2 At(size_t item) const { return _points[item]; }

private:
    struct Entry {
        float x, y;
        uint32_t item;
    };
    void Insert(uint32_t item, Vec2 p);
    /// The same items, and the same ones left out, as now.
    bool SameItems(std::span<const Vec2> points) const;
    /// Sorts _byX by x moving at most `budget` entries; false (order unfinished) past it.
    bool InsertionSort(size_t budget);
    std::vector<Entry>::iterator Find(uint32_t item, float x);

    std::vector<Vec2> _points; // by item
    std::vector<Entry> _byX;   // by x; items whose x is NaN are left out, they are never nearest
};

} // namespace lb
