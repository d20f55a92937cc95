#pragma once
// Reading authored JSON content: every typed read carries the path of its field, so that a bad file
// is reported once, as "file: field: reason", and the rest of the game can trust what was loaded.

#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace lb::content_reader {

/// What is wrong and where, within the file being parsed; ParseFile adds the file.
struct Fault {
    std::string path;
    std::string reason;
};

/// Throws a Fault; allowed only inside a ParseFile parser.
[[noreturn]] void Fail(const std::string& path, const std::string& reason);

/// "path.name", or "name" at the top level.
std::string Join(const std::string& path, std::string_view name);
/// "path[i]".
std::string Index(const std::string& path, size_t i);

void RequirePositive(float value, const std::string& path);
void RequireNonNegative(float value, const std::string& path);

/// An object whose members are read by name; members never read are reported as unknown, which
/// catches a misspelt optional field. Borrows the json, which must outlive it; lives on the stack.
class Obj {
public:
    Obj(const nlohmann::json& j, std::string path);
    ~Obj() noexcept(false);
    Obj(const Obj&) = delete;

    std::string PathOf(std::string_view name) const { return Join(_path, name); }
    bool Has(std::string_view name) const { return _j.contains(name); }

    /// The member `name`, marked as read; a fault when it is missing.
    const nlohmann::json& Get(std::string_view name);

    float Float(std::string_view name);
    float Float(std::string_view name, float fallback);
    float Positive(std::string_view name);
    double Double(std::string_view name);
    int Int(std::string_view name);
    int Int(std::string_view name, int fallback);
    bool Bool(std::string_view name, bool fallback);
    std::string Text(std::string_view name);
    std::string Text(std::string_view name, const std::string& fallback);
    /// A text that names a template, sprite or clip: must not be empty.
    std::string Name(std::string_view name);
    const nlohmann::json& Array(std::string_view name);
    /// An array of at least `atLeast` entries.
    const nlohmann::json& List(std::string_view name, size_t atLeast);
    Vec2 Point(std::string_view name);
    Color Colour(std::string_view name);
    Color Colour(std::string_view name, Color fallback);

    template <typename E> E Enum(std::string_view name, std::optional<E> (*parse)(std::string_view)) {
        const std::string text = Text(name);
        const std::optional<E> value = parse(text);
        if (!value) UnknownValue(name, text);
        return *value;
    }
    template <typename E, size_t N>
    E Enum(std::string_view name, const std::pair<std::string_view, E> (&names)[N]) {
        const std::string text = Text(name);
        for (const auto& [n, value] : names)
            if (n == text) return value;
        UnknownValue(name, text);
    }

    static float NumberAt(const nlohmann::json& v, const std::string& path);
    static int IntAt(const nlohmann::json& v, const std::string& path);
    static Vec2 PointAt(const nlohmann::json& v, const std::string& path);
    static Color ColourAt(const nlohmann::json& v, const std::string& path);

private:
    [[noreturn]] void UnknownValue(std::string_view name, const std::string& text) const;

    const nlohmann::json& _j;
    std::string _path;
    std::set<std::string, std::less<>> _read;
};

/// The document of the file `path`; throws std::runtime_error when it cannot be read or parsed.
nlohmann::json ReadDocument(const std::string& path);
/// The one line for a fault found in the file `path`.
std::runtime_error InFile(const std::string& path, const Fault& fault);

/// Reads `folder`/`name` and hands its document to `parse`; any fault leaves as a std::runtime_error
/// whose text names the file (and the field).
template <typename Parse> auto ParseFile(const std::string& folder, const char* name, Parse parse) {
    const std::string path = folder + "/" + name;
    const nlohmann::json doc = ReadDocument(path);
    try {
        return parse(doc);
    } catch (const Fault& fault) {
        throw InFile(path, fault);
    }
}

/// ParseFile for a loader of one file: the parsed value, or nullopt and the one line in `error`.
template <typename Parse>
auto LoadFile(const std::string& folder, const char* name, Parse parse, std::string& error)
    -> std::optional<decltype(parse(std::declval<const nlohmann::json&>()))> {
    try {
        return ParseFile(folder, name, parse);
    } catch (const std::runtime_error& e) {
        error = e.what();
        return std::nullopt;
    }
}

} // namespace lb::content_reader
