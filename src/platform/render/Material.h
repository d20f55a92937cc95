#pragma once
// Named float properties that custom drawables read when they draw ("_TransitionTime").

#include <map>
#include <string>
#include <string_view>

namespace lb {

class Material {
public:
    void SetFloat(std::string_view name, float value) { _floats[std::string(name)] = value; }
    /// The value of `name`, or `fallback` when it was never set.
    float GetFloat(std::string_view name, float fallback = 0.0f) const {
        const auto it = _floats.find(name);
        return it == _floats.end() ? fallback : it->second;
    }
    bool HasFloat(std::string_view name) const { return _floats.find(name) != _floats.end(); }

private:
    std::map<std::string, float, std::less<>> _floats;
};

} // namespace lb
