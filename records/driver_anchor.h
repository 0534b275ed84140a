#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qta {

// Six text attributes, each in the low byte of its word: border, normal, text, field, highlight, title.
using ColourGroup = std::array<std::uint16_t, 6>;
using ColourTable = std::array<ColourGroup, 10>;

// Carries the hand-over block from program to program.
struct ValueBuffer {
  std::uint16_t length = 0;  // 0 while no program has put a value
  std::array<char, 128> data{};
};

// The driver's data that others read directly.
class DriverAnchor {
 public:
  static constexpr std::string_view signature = "QV  V5.00";

  virtual ~DriverAnchor() = default;
  virtual const ValueBuffer& value_buffer() const = 0;
  virtual const ColourTable& colour_table() const = 0;
};

}  // namespace qta
