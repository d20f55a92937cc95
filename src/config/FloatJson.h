#pragma once
// A JSON document whose numbers with a fraction are single precision and whose members keep their
// order: written floats take their shortest single-precision form (0.18, not 0.18000000715255737).

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace lb {

using FloatJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;

} // namespace lb
