#pragma once

namespace lb {

enum class TypeCastle { OwnCastle = 0, EnemyCastle = 1 };

} // namespace lb
