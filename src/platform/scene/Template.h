#pragma once
// Templates: named functions that build a node subtree. Content files name templates; code registers
// the builders. Instancing a template calls its builder.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lb {

class Node;
class Scene;

/// Builds a subtree under `parent` (nullptr: a root) and returns its top node.
using TemplateBuilder = std::function<Node&(Scene& scene, Node* parent)>;

class TemplateRegistry {
public:
    /// Registers or replaces the builder for `name`.
    void Register(std::string name, TemplateBuilder builder) {
        _builders[std::move(name)] = std::move(builder);
    }
    bool Has(std::string_view name) const { return _builders.find(name) != _builders.end(); }
    /// The builder for `name`; nullptr when none is registered.
    const TemplateBuilder* Find(std::string_view name) const {
        const auto it = _builders.find(name);
        return it == _builders.end() ? nullptr : &it->second;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, _] : _builders)
            names.push_back(name);
        return names;
    }

private:
    std::map<std::string, TemplateBuilder, std::less<>> _builders;
};

} // namespace lb
