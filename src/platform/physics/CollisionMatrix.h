#pragma once
// Which physics layers collide with which. Every pair collides unless the content says otherwise.

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace lb {

class CollisionMatrix {
public:
    static constexpr int LayerCount = 32;

    /// Every layer collides with every layer.
    CollisionMatrix() { _masks.fill(~0u); }

    /// False for a layer outside 0..31.
    static bool IsLayer(int layer) { return layer >= 0 && layer < LayerCount; }
    bool Collides(int a, int b) const { return IsLayer(a) && IsLayer(b) && (_masks[a] >> b & 1u) != 0; }
    /// Sets both directions of the pair; layers outside 0..31 are ignored.
    void Set(int a, int b, bool collide);
    /// The layers that `layer` collides with, one bit each.
    uint32_t Mask(int layer) const { return IsLayer(layer) ? _masks[layer] : 0u; }

    /// Reads {"ignore": [[a, b], ...]}: the pairs that do not collide. On bad input returns nothing and
    /// sets `error` to one line naming the field.
    static std::optional<CollisionMatrix> FromJson(const nlohmann::json& json, std::string& error);

    bool operator==(const CollisionMatrix&) const = default;

private:
    std::array<uint32_t, LayerCount> _masks{};
};

} // namespace lb
