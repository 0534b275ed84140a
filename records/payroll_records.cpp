#include "records/payroll_records.h"

#include <cmath>

namespace qta {

bool PackedNumber::can_hold(double value) { return std::fabs(value) * 100 < zero - 1; }

PackedNumber& PackedNumber::operator=(double value) {
  stored_ = static_cast<std::uint32_t>(std::floor(value * 100 + 0.5) + zero);
  return *this;
}

}  // namespace qta
