#include "screen/field_binding.h"

#include <cmath>
#include <limits>

#include "screen/results.h"
#include "support/day_number.h"
#include "support/text.h"

namespace qta {
namespace {

// More than the longest field holds, and still exact in a double.
constexpr double unit_limit = 1e15;
// A half such as 1.005 lies just below itself in binary; this lifts it so that it rounds away from zero.
constexpr double half_lift = 1 + 2 * std::numeric_limits<double>::epsilon();

double power_of_ten(int exponent) {
  double power = 1;
  for (; exponent > 0; --exponent) power *= 10;
  return power;
}

// `units` counts the last decimal place.
std::string number_text(std::int64_t units, int decimals) {
  std::string text = std::to_string(std::abs(units));
  if (decimals > 0) {
    if (std::ssize(text) <= decimals) text = zero_padded(std::abs(units), decimals + 1);
    text.insert(text.size() - decimals, ".");
  }
  return units < 0 ? '-' + text : text;
}

// The field's text in units of its last decimal place. The text comes from number_text or from a
// NumberEntry, so it has all its decimals and nothing but a sign beside its digits.
std::optional<std::int64_t> units_of(const FormField& field) {
  const bool negative = contains(field.text, "-");
  if (negative && field.type == FieldType::unsigned_number) return std::nullopt;
  const bool signed_whole = field.type == FieldType::signed_number && field.decimals == 0;
  if (signed_whole && is_digit(field.text.front())) return std::nullopt;

  std::int64_t units = 0;
  for (char character : field.text) {
    if (is_digit(character)) units = units * 10 + (character - '0');
  }
  return negative ? -units : units;
}

}  // namespace

void FieldBinding::load(bool for_input) const {
  if (field_.is_text()) {
    field_.text = load_text(for_input);
  } else if (field_.is_number()) {
    field_.text = load_number(for_input);
  } else if (field_.is_date()) {
    field_.text = load_date();
  } else {
    const bool yes =
        variable_.is_text() ? capitals(variable_.text()).starts_with('Y') : variable_.number() != 0;
    field_.text = yes ? "Y" : "N";
  }
}

std::string FieldBinding::load_text(bool for_input) const {
  if (!variable_.is_text()) throw MarkupError{form_error::variable_mismatch};
  // A hidden field of no length is how programs wait for a key.
  if (field_.length == 0 && field_.type == FieldType::hidden) return "";
  if (for_input && variable_.text().empty()) throw MarkupError{form_error::bad_field_length};
  if (for_input && std::ssize(variable_.text()) != field_.length)
    throw MarkupError{form_error::length_mismatch};
  return padded(variable_.text(), field_.length);
}

std::string FieldBinding::load_number(bool for_input) const {
  if (variable_.is_text()) throw MarkupError{form_error::variable_mismatch};
  const double scale = rules_.counts_last_place ? 1 : power_of_ten(field_.decimals);
  const double units = std::round(variable_.number() * scale * half_lift);
  if (std::abs(units) < unit_limit) {
    const std::string text = number_text(static_cast<std::int64_t>(units), field_.decimals);
    if (std::ssize(text) <= field_.length) return right_aligned(text, field_.length);
  }
  if (for_input || !variable_.stars_if_too_long) throw MarkupError{form_error::value_too_long};
  return std::string(field_.length, '*');
}

std::string FieldBinding::load_date() const {
  if (variable_.is_text()) {
    std::string text = padded(variable_.text(), date_text_length);
    text[2] = text[5] = '/';
    return text;
  }
  const double days = variable_.number();
  if (!(days >= blank_date && days <= std::numeric_limits<DayNumber>::max())) {
    throw MarkupError{form_error::value_too_long};
  }
  return date_text(static_cast<DayNumber>(days), rules_.date_order);
}

std::optional<double> FieldBinding::number() const {
  const std::optional<std::int64_t> units = units_of(field_);
  if (!units) return std::nullopt;
  return static_cast<double>(*units) / (rules_.counts_last_place ? 1 : power_of_ten(field_.decimals));
}

int FieldBinding::check() const {
  if (field_.type == FieldType::date && is_blank_date(field_.text)) return 1;
  if (field_.is_date()) return check_date(field_.text, rules_.date_order);
  if (field_.type == FieldType::yes_no) return field_.text == "Y" || field_.text == "N" ? 0 : 1;
  if (!field_.is_number()) return 0;

  const char sign = field_.text.front();
  if (field_.type == FieldType::signed_number && sign != ' ' && sign != '-') return 1;
  return variable_.can_hold(number().value_or(0)) ? 0 : 1;
}

void FieldBinding::require_convertible() const {
  if (field_.is_number() && !number()) throw MarkupError{form_error::bad_value};
}

bool FieldBinding::store() const {
  require_convertible();
  if (field_.is_date() && check() != 0) return false;
  if (field_.type == FieldType::yes_no) {
    const bool yes = field_.text == "Y";
    return variable_.is_text() ? store_text(yes ? "Y" : "N") : store_number(yes ? -1 : 0);
  }
  if (variable_.is_text()) return store_text(field_.text);
  if (field_.is_date())
    return !is_untouched_date() && store_number(day_number(field_.text, rules_.date_order));
  return store_number(number().value());
}

// A day from 2000 on and the text that it shows read back as different days, so a date that the user
// leaves as it was shown must keep its number.
bool FieldBinding::is_untouched_date() const { return field_.text == load_date(); }

bool FieldBinding::store_text(std::string_view text) const {
  const std::string before(variable_.text());
  variable_.set_text(text);
  return variable_.text() != before;
}

bool FieldBinding::store_number(double number) const {
  const double before = variable_.number();
  variable_.set_number(number);
  return variable_.number() != before;
}

}  // namespace qta
