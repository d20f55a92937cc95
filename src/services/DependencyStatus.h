#pragma once
// What an outside client's dependency check reports. Only Available lets the client be used.

#include <string_view>

namespace lb {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

/// The status's member name ("Available", "UnavailableMissing", ...), for log lines.
constexpr std::string_view DependencyStatusName(DependencyStatus status) {
    constexpr std::string_view names[] = {"Available",
                                          "UnavailableDisabled",
                                          "UnavailableInvalid",
                                          "UnavailableMissing",
                                          "UnavailablePermission",
                                          "UnavailableUpdating",
                                          "UnavailableUpdaterequired",
                                          "UnavailableOther"};
    return names[static_cast<int>(status)];
}

} // namespace lb
