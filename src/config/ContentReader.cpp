/*
 * Turns parsed JSON into typed, checked values and stops at the first problem. A parser wraps each
 * object in an Obj and reads its members by name. Each typed read goes through Get, which records
 * the name, and then checks kind and range. A failed check throws a Fault carrying the field's
 * path; when the Obj goes out of scope, members that were not read raise one too. ParseFile
 * brackets this: ReadDocument supplies the document, and InFile turns a Fault into the final error
 * line.
 */
#include "config/ContentReader.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/BoundedJson.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <exception>

namespace lb::content_reader {

namespace {

// Beyond these no authored number is usable: whole numbers index and count (their sums must not
// overflow), and 1e30 is the price that stands for "never" (it still leaves room to multiply).
constexpr double MaxMagnitude = 1e30;
// Well inside a 32-bit int: about two hundred values of this size can be added before the sum
// overflows.
constexpr int64_t MaxWhole = 10'000'000;

} // namespace

using nlohmann::json;

// Fault does not derive from std::exception, so a handler for std::runtime_error, such as
// LoadFile's, catches it only after ParseFile has converted it.
void Fail(const std::string& path, const std::string& reason) {
    throw Fault{path, reason};
}

// Builds nested paths step by step: "Ages[2]" and "Cost" give "Ages[2].Cost", while an empty path
// gives just "Cost".
std::string Join(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : fmt::format("{}.{}", path, name);
}

std::string Index(const std::string& path, size_t i) {
    return fmt::format("{}[{}]", path, i);
}

void RequirePositive(float value, const std::string& path) {
    // The negated comparison also refuses NaN, which compares false with everything.
    if (!(value > 0.0f)) Fail(path, "must be greater than 0");
}

void RequireNonNegative(float value, const std::string& path) {
    if (value < 0.0f) Fail(path, "must not be negative");
}

Obj::Obj(const json& j, std::string path) : _j(j), _path(std::move(path)) {
    if (!j.is_object()) Fail(_path.empty() ? "(top level)" : _path, "expected an object");
}

// Declared noexcept(false) because it reports by throwing; a destructor is otherwise noexcept and
// the Fault would end the program. The Obj must therefore be destroyed inside the parser, where
// ParseFile can still catch the Fault. Throwing during unwinding would also terminate, hence the
// early return.
Obj::~Obj() noexcept(false) {
    // A fault already on its way names the first problem; the unread members would only follow it.
    if (std::uncaught_exceptions() > 0) return;
    // Has does not mark a name as read, so a member that is only tested for still counts as
    // unknown here.
    for (const auto& [key, _] : _j.items())
        if (!_read.contains(key)) Fail(Join(_path, key), "unknown field");
}

const json& Obj::Get(std::string_view name) {
    _read.insert(std::string(name));
    const auto it = _j.find(name);
    if (it == _j.end()) Fail(PathOf(name), "missing");
    return *it;
}

float Obj::Float(std::string_view name) {
    return NumberAt(Get(name), PathOf(name));
}

// The fallback stands in for an absent member only. One that is present with a wrong kind, null
// included, is still a fault.
float Obj::Float(std::string_view name, float fallback) {
    return Has(name) ? Float(name) : fallback;
}

float Obj::Positive(std::string_view name) {
    const float v = Float(name);
    // Tested after narrowing to float, so a tiny positive number such as 1e-60, which becomes 0,
    // is refused as well.
    RequirePositive(v, PathOf(name));
    return v;
}

double Obj::Double(std::string_view name) {
    const json& v = Get(name);
    if (!v.is_number()) Fail(PathOf(name), "expected a number");
    const double d = v.get<double>();
    if (!(std::fabs(d) <= MaxMagnitude))
        Fail(PathOf(name), fmt::format("{} is beyond the usable range of ±{}", d, MaxMagnitude));
    return d;
}

int Obj::Int(std::string_view name) {
    return IntAt(Get(name), PathOf(name));
}

int Obj::Int(std::string_view name, int fallback) {
    return Has(name) ? Int(name) : fallback;
}

bool Obj::Bool(std::string_view name, bool fallback) {
    if (!Has(name)) return fallback;
    const json& v = Get(name);
    if (!v.is_boolean()) Fail(PathOf(name), "expected true or false");
    return v.get<bool>();
}

std::string Obj::Text(std::string_view name) {
    const json& v = Get(name);
    if (!v.is_string()) Fail(PathOf(name), "expected a text");
    return v.get<std::string>();
}

std::string Obj::Text(std::string_view name, const std::string& fallback) {
    return Has(name) ? Text(name) : fallback;
}

std::string Obj::Name(std::string_view name) {
    std::string text = Text(name);
    if (text.empty()) Fail(PathOf(name), "must not be empty");
    return text;
}

// Marks only the list itself as read. Objects inside it get their own unknown-field check when the
// parser wraps each in an Obj.
const json& Obj::Array(std::string_view name) {
    const json& v = Get(name);
    if (!v.is_array()) Fail(PathOf(name), "expected a list");
    return v;
}

const json& Obj::List(std::string_view name, size_t atLeast) {
    const json& v = Array(name);
    if (v.size() < atLeast)
        Fail(PathOf(name), fmt::format("has {} entries, at least {} are needed", v.size(), atLeast));
    return v;
}

Vec2 Obj::Point(std::string_view name) {
    return PointAt(Get(name), PathOf(name));
}

Color Obj::Colour(std::string_view name) {
    return ColourAt(Get(name), PathOf(name));
}

Color Obj::Colour(std::string_view name, Color fallback) {
    return Has(name) ? Colour(name) : fallback;
}

void Obj::UnknownValue(std::string_view name, const std::string& text) const {
    Fail(PathOf(name), fmt::format("'{}' is not a known value", text));
}

float Obj::NumberAt(const json& v, const std::string& path) {
    if (!v.is_number()) Fail(path, "expected a number");
    const double d = v.get<double>();
    // Checked as a double, before the cast: 1e30 still fits a float, whereas 1e39 would not.
    if (!(std::fabs(d) <= MaxMagnitude))
        Fail(path, fmt::format("{} is beyond the usable range of ±{}", d, MaxMagnitude));
    return static_cast<float>(d);
}

int Obj::IntAt(const json& v, const std::string& path) {
    // Goes by how the number is written: 5 is accepted, but 5.0 is parsed as floating point and
    // refused.
    if (!v.is_number_integer()) Fail(path, "expected a whole number");
    // Must come before the signed read. 18446744073709551615 read as int64_t would turn into -1
    // and pass the range check below.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(MaxWhole))
        Fail(path, fmt::format("{} is beyond the usable range of ±{}", v.get<uint64_t>(), MaxWhole));
    const auto i = v.get<int64_t>();
    if (i < -MaxWhole || i > MaxWhole)
        Fail(path, fmt::format("{} is beyond the usable range of ±{}", i, MaxWhole));
    return static_cast<int>(i);
}

Vec2 Obj::PointAt(const json& v, const std::string& path) {
    if (!v.is_array() || v.size() != 2) Fail(path, "expected [x, y]");
    return {NumberAt(v[0], Index(path, 0)), NumberAt(v[1], Index(path, 1))};
}

Color Obj::ColourAt(const json& v, const std::string& path) {
    if (!v.is_array() || v.size() != 4) Fail(path, "expected [red, green, blue, alpha]");
    float c[4];
    for (size_t i = 0; i < 4; ++i) {
        c[i] = NumberAt(v[i], Index(path, i));
        // Both ends are allowed, and the path names the channel: a bad blue in "Tint" is reported
        // as "Tint[2]".
        if (c[i] < 0.0f || c[i] > 1.0f) Fail(Index(path, i), "must be between 0 and 1");
    }
    return {c[0], c[1], c[2], c[3]};
}

// Throws std::runtime_error directly, since a failure here belongs to the whole file and has no
// field path.
json ReadDocument(const std::string& path) {
    std::string error;
    const auto text = ReadRegularFile(path, error);
    if (!text) throw std::runtime_error(fmt::format("{}: cannot be read ({})", path, error));
    std::optional<json> doc = ParseBoundedJson(*text, JsonLimits{}, error);
    if (!doc) throw std::runtime_error(fmt::format("{}: is not valid JSON ({})", path, error));
    return std::move(*doc);
}

// Returns the error instead of throwing it, leaving the throw to ParseFile. A result reads like
// "data/cards.json: Cards[3].Name: missing".
std::runtime_error InFile(const std::string& path, const Fault& fault) {
    return std::runtime_error(fmt::format("{}: {}: {}", path, fault.path, fault.reason));
}

} // namespace lb::content_reader
