#pragma once

#include <string>

#include "records/payroll_records.h"
#include "records/transfer_files.h"

// What hours are paid, and where they go in an employee's records. These rules touch no file.

namespace qta::imports {

// Whether the payroll records have a place for the shift and the hours type.
bool has_slot(const PayTransferRecord& hours);
// Shift '0' is the first shift.
char shift_of(const PayTransferRecord& hours);

struct Pay {
  double base_rate = 0;
  double differential = 0;
  double rate = 0;  // overtime is a multiple of the base rate, whatever the shift
  double amount = 0;
};

// The hours must have a slot.
Pay pay_for(const PayTransferRecord& hours, const EmployeeRecord& employee,
            const PayrollOptionsRecord& options);

// False, with the records of no further use, when they have no room for the figures.
[[nodiscard]] bool add_hours(PayTotalsRecord& totals, HoursRecord& record, const PayTransferRecord& hours,
                             const Pay& pay);

// As the payroll module expects it: the slots with pay first, and no amounts in the account entries.
HoursRecord closed_up(const HoursRecord& record, std::string_view default_account);

// Right-aligned in six characters.
std::string default_account_of(const PayrollOptionsRecord& options, int account_digits);

}  // namespace qta::imports
