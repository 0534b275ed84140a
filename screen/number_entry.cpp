#include "screen/number_entry.h"

#include <algorithm>

#include "support/text.h"

namespace qta {

NumberEntry::NumberEntry(std::string_view text, bool is_signed)
    : is_signed_(is_signed),
      whole_width_(static_cast<int>(std::min(text.find('.'), text.size()))),
      whole_(trimmed(text.substr(0, whole_width_))),
      decimals_(slice(text, whole_width_ + 1)) {
  if (whole_.starts_with('-') || whole_.starts_with('+')) {
    sign_ = whole_.substr(0, 1);
    whole_.erase(0, 1);
  }
}

std::string NumberEntry::text() const {
  const std::string whole = right_aligned(sign_ + whole_, whole_width_);
  return decimals_.empty() ? whole : whole + '.' + decimals_;
}

void NumberEntry::clear() {
  sign_.clear();
  whole_ = "0";
  zero_decimals();
  restart(1);
}

void NumberEntry::restart(int /*position*/) {
  untouched_ = true;
  in_decimals_ = false;
}

bool NumberEntry::press(Key pressed) {
  const bool taken = in_decimals_ ? press_in_decimals(pressed) : press_in_whole_part(pressed);
  if (taken) untouched_ = false;
  return taken;
}

bool NumberEntry::press_in_whole_part(Key pressed) {
  if (is_digit(pressed)) return type_digit(static_cast<char>(pressed));
  if (pressed == '+' || pressed == '-') return type_sign(static_cast<char>(pressed));
  if (pressed == '.') return enter_decimals();
  if (pressed != key::backspace) return false;
  drop_whole_digit();
  return true;
}

bool NumberEntry::type_digit(char digit) {
  if (untouched_) clear();
  const int room = is_signed_ || !sign_.empty() ? whole_width_ - 1 : whole_width_;
  if (whole_ == "0" && room > 0) {
    whole_ = digit;
  } else if (std::ssize(whole_) < room) {
    whole_ += digit;
  } else {
    return digit == '0';
  }
  return true;
}

bool NumberEntry::type_sign(char sign) {
  if (!is_signed_ || whole_width_ < 2) return false;
  if (untouched_) clear();
  if (whole_ != "0") return false;
  sign_ = sign;
  return true;
}

void NumberEntry::drop_whole_digit() {
  if (whole_ == "0") sign_.clear();
  if (whole_.size() > 1) {
    whole_.pop_back();
  } else {
    whole_ = "0";
  }
}

bool NumberEntry::enter_decimals() {
  if (decimals_.empty()) return false;
  if (untouched_) zero_decimals();
  const std::size_t last_used = decimals_.find_last_not_of('0');
  decimal_place_ =
      last_used == std::string::npos ? 0 : static_cast<int>(std::min(last_used + 1, decimals_.size() - 1));
  in_decimals_ = true;
  return true;
}

bool NumberEntry::press_in_decimals(Key pressed) {
  const bool on_last_place = decimal_place_ + 1 == std::ssize(decimals_);
  const bool full = on_last_place && decimals_.back() != '0';
  if (is_digit(pressed)) {
    if (!full) decimals_[decimal_place_] = static_cast<char>(pressed);
    if (!on_last_place) ++decimal_place_;
  } else if (pressed == key::backspace) {
    if (!full && decimal_place_ > 0) --decimal_place_;
    decimals_[decimal_place_] = '0';
  } else if (pressed == '.') {
    in_decimals_ = false;
  } else {
    return false;
  }
  return true;
}

}  // namespace qta
