#pragma once

#include <cstdint>
#include <string_view>

namespace qta {

// The 64-bit FNV-1a hash. Files hold its values, so it must never change.
constexpr std::uint64_t fingerprint_of(std::string_view content) {
  std::uint64_t hash = 14695981039346656037U;
  for (unsigned char byte : content) hash = (hash ^ byte) * 1099511628211U;
  return hash;
}

}  // namespace qta
