#pragma once

#include <span>
#include <string_view>

#include "records/driver_anchor.h"

namespace qta::driver {

// Empty, with the free memory in its first two bytes.
ValueBuffer value_buffer_at_start(int free_kilobytes);

// Both answer 0 or a value_result.
int put_value(ValueBuffer& buffer, std::string_view value);
int get_value(const ValueBuffer& buffer, std::span<char> value);

}  // namespace qta::driver
