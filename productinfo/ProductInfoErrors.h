#pragma once

#include "common/CorbaltError.h"

namespace Corbalt {

// Error numbers of the product and company information.
inline constexpr std::uint32_t kMakerInvalidLogin = 0x800407D0u;     // base + 2000
inline constexpr std::uint32_t kMakerDatabaseNotFound = 0x800407D1u; // base + 2001
inline constexpr std::uint32_t kProductInfoFailed = 0x800407D1u;     // base + 2001: loading a product or company
inline constexpr std::uint32_t kMakerOpenFailed = 0x80040833u;       // base + 2099

} // namespace Corbalt
