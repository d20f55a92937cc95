#pragma once
// Where the keyboard's and gamepad's focus goes next, as plain geometry on the reference canvas (y up):
// the nearest box in a pressed direction, and the reading order that Tab walks.

#include "platform/core/Math.h"

#include <optional>
#include <vector>

namespace lb {

/// A control's rectangle on the canvas.
struct FocusBox {
    Vec2 min, max;
    Vec2 Centre() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

enum class FocusDirection { Up, Down, Left, Right };

/// The index of the box nearest to `from` in `direction`, or nullopt when none lies that way (its centre
/// beyond `from`'s along the direction). Boxes in line with `from` (overlapping it across by a quarter)
/// or close to the line come first; the nearest is the least far along, with the gap across counted
/// three times and the distance off the line a quarter (in line) or whole.
std::optional<size_t> NearestInDirection(const std::vector<FocusBox>& boxes, const FocusBox& from,
                                         FocusDirection direction);

/// The indexes of `boxes` in reading order: rows from the top, each from the left. A box whose centre
/// lies within the first box of a row, across, joins that row.
std::vector<size_t> ReadingOrder(const std::vector<FocusBox>& boxes);

} // namespace lb
