#include "driver/value_buffer.h"

#include <algorithm>

#include "driver/service_results.h"
#include "support/fields.h"

namespace qta::driver {

ValueBuffer value_buffer_at_start(int free_kilobytes) {
  UInt16 word;
  word = static_cast<std::uint16_t>(free_kilobytes);
  ValueBuffer buffer;
  bytes_of(word).copy(buffer.data.data(), sizeof word);
  return buffer;
}

int put_value(ValueBuffer& buffer, std::string_view value) {
  if (value.size() > buffer.data.size()) return value_result::too_long;
  buffer.length = static_cast<std::uint16_t>(value.copy(buffer.data.data(), buffer.data.size()));
  return service_ok;
}

int get_value(const ValueBuffer& buffer, std::span<char> value) {
  if (buffer.length == 0) {
    if (value.size() < sizeof(UInt16)) return value_result::other_length;
    std::copy_n(buffer.data.begin(), sizeof(UInt16), value.begin());
    return value_result::empty;
  }
  if (value.size() != buffer.length) return value_result::other_length;
  std::copy_n(buffer.data.begin(), buffer.length, value.begin());
  return service_ok;
}

}  // namespace qta::driver
