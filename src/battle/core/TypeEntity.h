#pragma once

namespace lb {

/// The side of a fighter.
enum class TypeEntity { Own = 0, Enemy = 1, Castle = 2 };

} // namespace lb
