#pragma once

#include <cstddef>
#include <string>

// The file allocation table: one 12-bit entry per cluster, two entries in three bytes, low bits first.

namespace qta::fat12 {

inline constexpr int free_cluster = 0;
inline constexpr int first_cluster = 2;
inline constexpr int bad_cluster = 0xFF7;  // anything above it ends a chain
inline constexpr int end_of_chain = 0xFFF;
inline constexpr int most_clusters = 4084;
inline constexpr int directory_slot_bytes = 32;

inline int entry(const std::string& table, int cluster) {
  const auto at = static_cast<std::size_t>(cluster) * 3 / 2;
  const int pair = static_cast<unsigned char>(table.at(at)) | static_cast<unsigned char>(table.at(at + 1))
                                                                  << 8;
  return cluster % 2 == 0 ? pair & 0xFFF : pair >> 4;
}

inline void set_entry(std::string& table, int cluster, int value) {
  const auto at = static_cast<std::size_t>(cluster) * 3 / 2;
  char& low = table.at(at);
  char& high = table.at(at + 1);
  if (cluster % 2 == 0) {
    low = static_cast<char>(value);
    high = static_cast<char>((high & 0xF0) | value >> 8);
  } else {
    low = static_cast<char>((low & 0x0F) | value << 4);
    high = static_cast<char>(value >> 4);
  }
}

}  // namespace qta::fat12
