/*
 * Movement kinds with explicit numbers, so reordering them changes no value.
 */
#pragma once

namespace lb {

enum class MoveType { Curve = 0, Linear = 1, Cut = 2, LinearRotate = 3 };

} // namespace lb
