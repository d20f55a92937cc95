#pragma once
// The fields of a definition struct (a Def), walked by name: a Def lists its fields once, as pointers to
// members (`using Fields = FieldList<&HeaderUIDef::_textCoin, ...>;`), and a field's name is read from
// the pointer itself. ForEachHandle refuses to compile for a Def whose list misses a field, so the
// wiring checks cannot go stale when a control is added.

#include "platform/scene/Node.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace lb {

/// Every field of a Def, in declaration order.
template <auto... Fields> struct FieldList { static constexpr size_t Count = sizeof...(Fields); };

/// The name of a field as written: FieldName<&HeaderUIDef::_textCoin>() is "_textCoin".
template <auto Field> constexpr std::string_view FieldName() {
    // GCC writes "[with auto Field = &lb::HeaderUIDef::_textCoin; ...]", Clang "[Field = &lb::...]".
    std::string_view s = __PRETTY_FUNCTION__;
    s.remove_prefix(s.find("Field = ") + 8);
    s = s.substr(0, s.find_first_of(";]"));
    return s.substr(s.rfind("::") + 2);
}

namespace def_fields {

// Converts to any field type, so that brace-initialising a Def with n of them works up to its field count.
struct AnyField {
    template <class T> constexpr operator T&() const&& noexcept;
};

template <class T, size_t... I> constexpr bool Initialises(std::index_sequence<I...>) {
    return requires {
        T{(void(I), AnyField{})...};
    };
}

template <class T, size_t N = 0> constexpr size_t CountFields() {
    if constexpr (Initialises<T>(std::make_index_sequence<N + 1>{}))
        return CountFields<T, N + 1>();
    else
        return N;
}

template <class T>
concept Listed = requires {
    T::Fields::Count;
};

template <class T> struct IsArray : std::false_type {};
template <class T, size_t N> struct IsArray<std::array<T, N>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};

template <class T, class F> void Visit(const std::string& name, const T& value, F& f);

template <class Def, class F, auto... Fields>
void VisitFields(const std::string& prefix, const Def& def, F& f, FieldList<Fields...>) {
    (Visit(prefix + std::string(FieldName<Fields>()), def.*Fields, f), ...);
}

template <class T, class F> void Visit(const std::string& name, const T& value, F& f) {
    if constexpr (std::is_same_v<T, NodeHandle>) {
        f(name, value);
    } else if constexpr (IsArray<T>::value || IsVector<T>::value) {
        for (size_t i = 0; i < value.size(); ++i)
            Visit(name + "[" + std::to_string(i) + "]", value[i], f);
    } else if constexpr (Listed<T>) {
        static_assert(T::Fields::Count == CountFields<T>(), "a field is missing from the Def's Fields");
        VisitFields(name.empty() ? name : name + ".", value, f, typename T::Fields{});
    }
}

} // namespace def_fields

/// Calls f(name, handle) for every NodeHandle of `def`, its arrays and vectors ("_cards[1]") and the
/// listed structs it holds ("_mute.button"), in declaration order; fields of other types are skipped.
template <def_fields::Listed Def, class F> void ForEachHandle(const Def& def, F&& f) {
    def_fields::Visit(std::string(), def, f);
}

} // namespace lb
