#pragma once

#include <optional>

#include "records/ar_options.h"
#include "runtime/messages.h"

// What the two options forms accept. Their fields count from 1.

namespace qta::ar {

namespace module_field {
enum {
  current_period = 7,
  ending_invoice_number = 17,
  customer_types = 19,
  amount_or_percent,
  min_amount,
  balance_basis = 23,
  first_charge_rate,
  age_period_length = 28,
  extended_messages,
  first_short_message,
};
}  // namespace module_field

namespace terms_field {
enum { first = 1, discount_day = 19, discount_next_month, due_day, due_next_month };
}  // namespace terms_field

// The record as the forms can show and edit it: every flag 'Y' or 'N', and zero for a number that is none or
// is too long for its field.
ArOptionsRecord editable(ArOptionsRecord options);

// The message for what is wrong with that field, if anything.
std::optional<Message> module_field_fault(const ArOptionsRecord& options, int field);
std::optional<Message> terms_field_fault(const ArOptionsRecord& options, int field);

struct FormFault {
  Message message;
  int field = 0;
};

// What is wrong with the payment terms as a whole.
std::optional<FormFault> terms_fault(const ArOptionsRecord& options);

}  // namespace qta::ar
