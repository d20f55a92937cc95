/*
 * Keeps the layer masks symmetric, and builds a matrix from JSON by clearing the listed pairs from
 * a full one.
 */
#include "platform/physics/CollisionMatrix.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace lb {

void CollisionMatrix::Set(int a, int b, bool collide) {
    if (!IsLayer(a) || !IsLayer(b)) return;
    if (collide) {
        _masks[a] |= 1u << b;
        _masks[b] |= 1u << a;
    } else {
        // Set(2, 5, false) clears bit 5 of mask 2 and bit 2 of mask 5, so Collides(2, 5) and
        // Collides(5, 2) agree.
        _masks[a] &= ~(1u << b);
        _masks[b] &= ~(1u << a);
    }
}

std::optional<CollisionMatrix> CollisionMatrix::FromJson(const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        error = "expected an object with \"ignore\"";
        return std::nullopt;
    }
    CollisionMatrix matrix;
    const auto ignore = json.find("ignore");
    if (ignore == json.end()) return matrix;
    if (!ignore->is_array()) {
        error = "\"ignore\" must be an array of layer pairs";
        return std::nullopt;
    }
    for (size_t i = 0; i < ignore->size(); ++i) {
        const nlohmann::json& pair = (*ignore)[i];
        const auto isLayer = [](const nlohmann::json& v) {
            return v.is_number_integer() && IsLayer(v.get<int>());
        };
        // The size is tested before the elements are read, because indexing a const JSON array
        // past its end is undefined.
        if (!pair.is_array() || pair.size() != 2 || !isLayer(pair[0]) || !isLayer(pair[1])) {
            error = fmt::format("\"ignore\"[{}] must be two layers from 0 to 31", i);
            return std::nullopt;
        }
        // A pair such as [3, 3] stops layer 3 colliding with itself; a repeated pair changes
        // nothing.
        matrix.Set(pair[0].get<int>(), pair[1].get<int>(), false);
    }
    return matrix;
}

} // namespace lb
