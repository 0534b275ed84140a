/*
 * Works out the pay for one transfer record and adds it to the employee's totals and hours records
 * in memory. pay_for turns the employee's rate and the payroll options into a rate and an amount;
 * add_hours then puts these into a slot and into the sums that go with it. A character's position
 * in shifts or hours_types chooses the slot, the differential, the overtime factor and the totals
 * entry alike, so has_slot must be true before either of them runs.
 */
#include "apps/import/pay_rules.h"

#include <algorithm>
#include <cmath>

#include "support/number_picture.h"
#include "support/rounding.h"

namespace qta::imports {
namespace {

constexpr std::string_view shifts = "123";
constexpr std::string_view hours_types = "R12";
constexpr int rate_places = 3;
// The records hold a rate as ten times its value: 125 stands for 12.5.
constexpr double packed_rate_factor = 10;

// The sum is tested before it is stored, so a refused amount leaves the number as it was.
bool add(PackedNumber& number, double amount) {
  if (!PackedNumber::can_hold(number + amount)) return false;
  number += amount;
  return true;
}

// Half an hour at 2.01 comes to a hair less than 1.005 in binary, and is still paid 1.01.
double whole_cents(double pay) {
  constexpr double just_over_half = 0.50000000001;
  return std::copysign(std::floor(std::abs(pay) * 100 + just_over_half), pay) / 100;
}

bool is_free(const HoursSlot& slot) { return slot.hours == 0 && slot.pay == 0; }

// Closing up moves a slot from its own place, so it is known by its shift and hours type.
HoursSlot* slot_for(HoursRecord& record, char shift, char hours_type) {
  for (HoursSlot& slot : record.slots) {
    if (slot.shift == shift && slot.hours_type == hours_type) return &slot;
  }
  // Each hours type has three places in a row, one for each shift: shift '2' with type '1' belongs
  // at 3 * 1 + 1 = 4. If other hours have moved in there, the first free slot serves.
  HoursSlot& own = record.slots.at(shifts.size() * hours_types.find(hours_type) + shifts.find(shift));
  if (is_free(own)) return &own;
  const auto other = std::find_if(record.slots.begin(), record.slots.end(), is_free);
  return other == record.slots.end() ? nullptr : &*other;
}

}  // namespace

char shift_of(const PayTransferRecord& hours) { return hours.shift == '0' ? '1' : hours.shift; }

bool has_slot(const PayTransferRecord& hours) {
  return shifts.find(shift_of(hours)) != shifts.npos &&
         hours_types.find(hours.hours_type) != hours_types.npos;
}

Pay pay_for(const PayTransferRecord& hours, const EmployeeRecord& employee,
            const PayrollOptionsRecord& options) {
  const double base_rate = employee.rate / packed_rate_factor;
  Pay pay{.base_rate = base_rate};
  if (const std::size_t shift = shifts.find(shift_of(hours)); shift > 0)
    pay.differential = options.shift_differentials.at(shift - 1);

  // Type '1' is at position 1 and takes the factor at 0. For type 'R', kind 'P' makes the
  // differential a percentage: 5 on a base rate of 10 gives 10.5, where otherwise it gives 15.
  if (const std::size_t type = hours_types.find(hours.hours_type); type > 0) {
    pay.rate = options.overtime_factors.at(type - 1) * base_rate;
  } else if (options.differential_kind == 'P') {
    pay.rate = (pay.differential + 100) * base_rate / 100;
  } else {
    pay.rate = base_rate + pay.differential;
  }
  pay.rate = ROUNDNUM(pay.rate, rate_places);
  pay.amount = whole_cents(hours.hours * pay.rate);
  return pay;
}

bool add_hours(PayTotalsRecord& totals, HoursRecord& record, const PayTransferRecord& hours, const Pay& pay) {
  HoursSlot* slot = slot_for(record, shift_of(hours), hours.hours_type);
  if (!slot || !PackedNumber::can_hold(pay.rate * packed_rate_factor) ||
      !PackedNumber::can_hold(pay.differential))
    return false;
  slot->shift = shift_of(hours);
  slot->differential = pay.differential;
  slot->base_rate = pay.base_rate * packed_rate_factor;
  slot->hours_type = hours.hours_type;
  slot->rate = pay.rate * packed_rate_factor;

  // The sums stop at the first that does not fit, so a false answer can leave earlier ones already
  // raised.
  const std::size_t type = hours_types.find(hours.hours_type);
  return add(slot->hours, hours.hours) && add(slot->pay, pay.amount) &&
         add(totals.hours.at(type), hours.hours) && add(totals.pay.at(type), pay.amount) &&
         add(record.accounts.front().amount, pay.amount);
}

HoursRecord closed_up(const HoursRecord& record, std::string_view default_account) {
  HoursRecord closed{.employee_number = record.employee_number};
  std::copy_if(record.slots.begin(), record.slots.end(), closed.slots.begin(),
               [](const HoursSlot& slot) { return slot.pay != 0; });
  closed.accounts.front().account = default_account;
  return closed;
}

// With five digits, "12345" becomes " 12345".
std::string default_account_of(const PayrollOptionsRecord& options, int account_digits) {
  return right_aligned(slice(number_text(options.default_account), 0, account_digits == 5 ? 5 : 6), 6);
}

}  // namespace qta::imports
