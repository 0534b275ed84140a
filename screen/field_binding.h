#pragma once

#include "platform/clock.h"
#include "screen/form_field.h"

namespace qta {

// How a form's variables hold their values.
struct ValueRules {
  DateOrder date_order = DateOrder::month_day_year;
  // 12.30 in a field of two decimals is held as 1230.
  bool counts_last_place = false;
};

// Carries a value between a field's text and its variable. Faults are thrown as MarkupError.
class FieldBinding {
 public:
  FieldBinding(FormField& field, const FormVariable& variable, ValueRules rules)
      : field_(field), variable_(variable), rules_(rules) {}

  // Sets the field's text. A text that is only shown is fitted to the field; one for input must fit.
  void load(bool for_input) const;
  // 0 when the user may leave the field, else the position (from 1) of what is wrong.
  int check() const;
  // Throws what store() would throw, so that a form can store all its variables or none.
  void require_convertible() const;
  // Whether the variable changed. It keeps its value when the field was left with Esc holding no
  // proper date, or a number too large for the variable, and a date that shows as it was shown.
  bool store() const;

 private:
  std::string load_text(bool for_input) const;
  std::string load_number(bool for_input) const;
  std::string load_date() const;
  bool is_untouched_date() const;
  std::optional<double> number() const;
  bool store_text(std::string_view text) const;
  bool store_number(double number) const;

  FormField& field_;
  const FormVariable& variable_;
  ValueRules rules_;
};

}  // namespace qta
