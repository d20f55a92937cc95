#pragma once
// Parsing JSON that comes from outside (stored records, preferences, content) with bounds: a text
// nested or sized beyond what the game can ever write is refused instead of exhausting the stack,
// the memory or the patience of the player. Parsing is a single pass over the text.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lb {

struct JsonLimits {
    /// Objects and arrays open at once.
    int maxDepth = 64;
    /// Values (scalars, objects and arrays) in the whole document.
    size_t maxValues = 1'000'000;
};

namespace detail {

// Counts depth and values in front of the library's own document builder; returning false from an
// event stops the parse at once.
template <typename BasicJson> class BoundedSax {
public:
    using Dom = nlohmann::detail::json_sax_dom_parser<BasicJson>;
    using number_integer_t = typename BasicJson::number_integer_t;
    using number_unsigned_t = typename BasicJson::number_unsigned_t;
    using number_float_t = typename BasicJson::number_float_t;
    using string_t = typename BasicJson::string_t;
    using binary_t = typename BasicJson::binary_t;

    BoundedSax(BasicJson& root, const JsonLimits& limits) : _dom(root, false), _limits(limits) {}

    bool null() { return Value() && _dom.null(); }
    bool boolean(bool v) { return Value() && _dom.boolean(v); }
    bool number_integer(number_integer_t v) { return Value() && _dom.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return Value() && _dom.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return Value() && _dom.number_float(v, s); }
    bool string(string_t& v) { return Value() && _dom.string(v); }
    bool binary(binary_t& v) { return Value() && _dom.binary(v); }
    bool start_object(std::size_t n) { return Open() && _dom.start_object(n); }
    bool key(string_t& k) { return _dom.key(k); }
    bool end_object() { return Close() && _dom.end_object(); }
    bool start_array(std::size_t n) { return Open() && _dom.start_array(n); }
    bool end_array() { return Close() && _dom.end_array(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        error = "not valid JSON (at byte " + std::to_string(position) + ")";
        return false;
    }

    std::string error;

private:
    bool Value() {
        if (++_values <= _limits.maxValues) return true;
        error = "more than " + std::to_string(_limits.maxValues) + " values";
        return false;
    }
    bool Open() {
        if (!Value()) return false;
        if (++_depth <= _limits.maxDepth) return true;
        error = "nested deeper than " + std::to_string(_limits.maxDepth) + " levels";
        return false;
    }
    bool Close() {
        --_depth;
        return true;
    }

    Dom _dom;
    JsonLimits _limits;
    int _depth = 0;
    size_t _values = 0;
};

} // namespace detail

/// The document of `text`, or nullopt with `error` set to one line saying why it was refused.
template <typename BasicJson = nlohmann::json>
std::optional<BasicJson> ParseBoundedJson(std::string_view text, const JsonLimits& limits,
                                          std::string& error) {
    BasicJson doc;
    detail::BoundedSax<BasicJson> sax(doc, limits);
    const bool ok = BasicJson::sax_parse(text.begin(), text.end(), &sax);
    if (!ok) {
        error = sax.error.empty() ? "not valid JSON" : sax.error;
        return std::nullopt;
    }
    return doc;
}

} // namespace lb
