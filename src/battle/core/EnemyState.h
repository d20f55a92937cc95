#pragma once

namespace lb {

/// Only Moving is ever set; the others are kept for the animation set-up.
enum class EnemyState { Moving = 0, Teleport = 1, Attacking = 2 };

} // namespace lb
