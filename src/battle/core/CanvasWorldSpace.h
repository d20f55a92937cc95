#pragma once
// Marks the world-space canvas that holds the castles' health displays.

#include "config/Singleton.h"

#include <string_view>

namespace lb {

class CanvasWorldSpace : public Singleton<CanvasWorldSpace> {
public:
    static constexpr std::string_view TypeName = "CanvasWorldSpace";
};

} // namespace lb
