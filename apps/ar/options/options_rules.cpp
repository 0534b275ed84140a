/*
 * Holds the rules for the options record, apart from the forms that apply them. editable() first
 * turns a stored record into one that the forms can show; the field checks then judge single
 * entries, and terms_fault() judges the payment terms together. A check answers an empty optional
 * when nothing is wrong and leaves the record unchanged.
 */
#include "apps/ar/options/options_rules.h"

#include <algorithm>

#include "apps/common/payment_terms.h"

namespace qta::ar {
namespace {

constexpr int last_period = 13;
constexpr int longest_days = 99;
constexpr int amount_width = 9;
constexpr int rate_width = 6;

// The values are the message numbers given to coded(). Names without a number count on from the
// one before, so not_amount_or_percent is 51 and bad_age_period 64; a name put in between shifts
// those after it.
enum MessageCode {
  ending_number_too_low = 50,
  not_amount_or_percent,
  negative_amount,
  bad_balance_basis,
  bad_period,
  bad_customer_types = 63,
  bad_age_period,
  due_month_not_forced = 92,
  discount_month_without_day,
  due_month_without_day,
  bad_day_of_month,
  discount_without_due_day,
};

bool is_one_of(char character, std::string_view allowed) {
  return allowed.find(character) != std::string_view::npos;
}

template <std::size_t Width>
void repair_digits(Text<Width>& digits) {
  // A negative number becomes zero, and the result fills the whole width: 7 in a field of two
  // becomes "07".
  digits = zero_padded(std::max(leading_number(digits), 0), Width);
}

// The field has two decimals; the sign of a negative number takes one of its places.
void repair_number(Single& number, int width) {
  double limit = 1;
  // Three places go to the point and the decimals. A width of 6 leaves three digits and a limit of
  // 1000, a width of 9 a limit of 1000000.
  for (int digit = 0; digit < width - 3; ++digit) limit *= 10;
  constexpr double half_cent = 0.005;
  // The half cent keeps out what would round up to one digit too many: with a width of 6 the
  // number must lie between -99.995 and 999.995. Written as a negated condition so that a value
  // that is not a number, which fails every comparison, becomes zero too.
  if (!(number < limit - half_cent && number > half_cent - limit / 10)) number = 0;
}

void repair_flags(ArOptionsRecord& options) {
  // These two fall back on their older fields, and must do so before the loop below, which would
  // turn an unset flag into 'N'.
  if (!is_one_of(options.print_company_name, "YN"))
    options.print_company_name = options.old_print_company_name;
  if (!is_one_of(options.print_titles, "YN")) options.print_titles = options.old_print_titles;
  for (char* flag :
       {&options.use_menus, &options.allow_changes, &options.force_control_reports, &options.keep_history,
        &options.post_to_gl, &options.include_past_charges, &options.auto_invoice_numbering,
        &options.check_credit_limit, &options.consolidate_transactions, &options.print_company_name,
        &options.print_titles, &options.expanded_lookups, &options.extended_messages,
        &options.terms5_discount_next_month, &options.terms5_due_next_month}) {
    // Whatever is not a capital 'Y' counts as No, a small 'y' included.
    if (*flag != 'Y') *flag = 'N';
  }
}

std::optional<Message> unless(bool valid, MessageCode code) {
  if (valid) return std::nullopt;
  return coded(code);
}

MonthlyTerms monthly_terms(const ArOptionsRecord& options) {
  return {options.discount_days[day_of_month_terms], options.terms5_discount_next_month == 'Y',
          options.due_days[day_of_month_terms], options.terms5_due_next_month == 'Y'};
}

}  // namespace

// Works on its own copy, so the caller's record stays as it was stored.
ArOptionsRecord editable(ArOptionsRecord options) {
  repair_flags(options);
  repair_digits(options.file_generation);
  repair_digits(options.current_period);
  repair_digits(options.starting_invoice_number);
  repair_digits(options.ending_invoice_number);
  repair_digits(options.invoice_reset_number);
  repair_number(options.min_amount, amount_width);
  for (Single& rate : options.charge_rates) repair_number(rate, rate_width);
  for (std::size_t code = 0; code < terms_code_count; ++code) {
    repair_number(options.discount_percent[code], rate_width);
    for (Int16* days : {&options.discount_days[code], &options.due_days[code]}) {
      // The days have two places on the form, so 0 to 99 is kept and the rest becomes zero.
      if (*days < 0 || *days > longest_days) *days = 0;
    }
  }
  return options;
}

std::optional<Message> module_field_fault(const ArOptionsRecord& options, int field) {
  // Covers the four rates with one comparison: field 26 gives index 2, while a field below 24
  // wraps round to a huge unsigned number and fails the test.
  const auto rate = static_cast<std::size_t>(field - module_field::first_charge_rate);
  if (rate < options.charge_rates.size()) return unless(options.charge_rates[rate] >= 0, negative_amount);

  const int period = leading_number(options.current_period);
  switch (field) {
    case module_field::current_period: return unless(period >= 1 && period <= last_period, bad_period);
    case module_field::ending_invoice_number:
      // Equal numbers are refused as well.
      return unless(
          leading_number(options.ending_invoice_number) > leading_number(options.starting_invoice_number),
          ending_number_too_low);
    case module_field::customer_types:
      return unless(is_one_of(options.customer_types, "0123"), bad_customer_types);
    case module_field::amount_or_percent:
      return unless(is_one_of(options.amount_or_percent, "AP"), not_amount_or_percent);
    case module_field::min_amount: return unless(options.min_amount >= 0, negative_amount);
    case module_field::balance_basis:
      return unless(is_one_of(options.balance_basis, "AE"), bad_balance_basis);
    case module_field::age_period_length:
      // The length must consist of digits throughout, so "030" passes while " 30" and "000" do
      // not.
      return unless(all_digits(options.age_period_length) && options.age_period_length != "000",
                    bad_age_period);
    default: return std::nullopt;
  }
}

std::optional<Message> terms_field_fault(const ArOptionsRecord& options, int field) {
  const MonthlyTerms terms = monthly_terms(options);
  switch (field) {
    case terms_field::discount_day: return unless(terms.discount_day <= last_terms_day, bad_day_of_month);
    case terms_field::due_day: return unless(terms.due_day <= last_terms_day, bad_day_of_month);
    case terms_field::due_next_month:
      // A discount that runs into the next month needs a due date in the next month too.
      return unless(terms.due_next_month || !terms.discount_next_month, due_month_not_forced);
    default: return std::nullopt;
  }
}

// Stops at the first fault and names the field to return to. The codes counted in days come first,
// then the single fields of the day-of-month code, then how those fields fit together.
std::optional<FormFault> terms_fault(const ArOptionsRecord& options) {
  for (std::size_t code = 0; code < day_of_month_terms; ++code) {
    // Equal days are in order: 10 and 10 pass, 30 discount days with 10 due days do not. The fault
    // leads to the first field of the form, whichever code it concerns.
    if (options.due_days[code] >= options.discount_days[code]) continue;
    return FormFault{
        "Discount Days cannot be greater than Due Days for Terms Code " + std::to_string(code + 1),
        terms_field::first};
  }
  for (int field : {terms_field::discount_day, terms_field::due_day, terms_field::due_next_month}) {
    if (const auto message = terms_field_fault(options, field)) return FormFault{*message, field};
  }
  switch (fault_of(monthly_terms(options))) {
    case TermsFault::discount_month_without_day:
      return FormFault{coded(discount_month_without_day), terms_field::discount_day};
    case TermsFault::discount_without_due_day:
      return FormFault{coded(discount_without_due_day), terms_field::discount_day};
    case TermsFault::due_month_without_day:
      return FormFault{coded(due_month_without_day), terms_field::due_day};
    default: return std::nullopt;
  }
}

}  // namespace qta::ar
