#include "screen/form_variable.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace qta {

template <class Action>
auto FormVariable::with_number_type(Action action) const {
  if (kind_ == Kind::int16) return action(std::int16_t{});
  if (kind_ == Kind::uint16) return action(std::uint16_t{});
  if (kind_ == Kind::int32) return action(std::int32_t{});
  if (kind_ == Kind::uint32) return action(std::uint32_t{});
  if (kind_ == Kind::float32) return action(float{});
  return action(double{});
}

std::string_view FormVariable::text() const {
  if (kind_ == Kind::string) return *static_cast<const std::string*>(address_);
  return {static_cast<const char*>(address_), width_};
}

void FormVariable::set_text(std::string_view text) const {
  if (kind_ == Kind::string) *static_cast<std::string*>(address_) = text;
  if (kind_ == Kind::characters) padded(text, width_).copy(static_cast<char*>(address_), width_);
}

double FormVariable::number() const {
  if (is_text()) return 0;
  if (kind_ == Kind::yes_no) return *static_cast<const bool*>(address_) ? -1 : 0;
  // Numbers inside records are not aligned.
  return with_number_type([this](auto value) {
    std::memcpy(&value, address_, sizeof value);
    return static_cast<double>(value);
  });
}

bool FormVariable::can_hold(double number) const {
  if (is_text()) return false;
  return with_number_type([number]<class Number>(Number) {
    return number >= std::numeric_limits<Number>::lowest() && number <= std::numeric_limits<Number>::max();
  });
}

void FormVariable::set_number(double number) const {
  if (!can_hold(number)) return;
  if (kind_ == Kind::yes_no) {
    *static_cast<bool*>(address_) = number != 0;
    return;
  }
  with_number_type([this, number]<class Number>(Number value) {
    value = static_cast<Number>(std::is_integral_v<Number> ? std::round(number) : number);
    std::memcpy(address_, &value, sizeof value);
  });
}

}  // namespace qta
