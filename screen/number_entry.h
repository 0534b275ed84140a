#pragma once

#include "screen/field_entry.h"

namespace qta {

// Calculator-style editing: whole digits enter from the right, and the point leads to the decimals and
// back. The first digit or sign typed replaces the number that was there.
class NumberEntry : public FieldEntry {
 public:
  // `text` is right-aligned with all its decimals, such as "  -12.50". In a signed field the first
  // position is kept for the sign.
  NumberEntry(std::string_view text, bool is_signed);

  bool press(Key pressed) override;
  void clear() override;
  void restart(int position) override;
  std::string text() const override;
  int cursor() const override { return in_decimals_ ? whole_width_ + 1 + decimal_place_ : whole_width_ - 1; }

 private:
  bool press_in_whole_part(Key pressed);
  bool press_in_decimals(Key pressed);
  bool type_digit(char digit);
  bool type_sign(char sign);
  bool enter_decimals();
  void drop_whole_digit();
  void zero_decimals() { decimals_.assign(decimals_.size(), '0'); }

  bool is_signed_;
  int whole_width_;
  std::string sign_;  // empty, "+" or "-"
  std::string whole_;
  std::string decimals_;
  bool untouched_ = true;
  bool in_decimals_ = false;
  int decimal_place_ = 0;
};

}  // namespace qta
