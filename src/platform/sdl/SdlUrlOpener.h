#pragma once
// Addresses opened by the desktop's handler through SDL (an argument list, never a shell).

#include "platform/system/UrlOpener.h"

#include <memory>

namespace lb {

std::unique_ptr<UrlOpener> CreateSdlUrlOpener();

} // namespace lb
