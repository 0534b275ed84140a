#pragma once

#include <array>

#include "records/company_record.h"

// The payroll files belong to a module outside this suite. These are the fields and keys that our programs
// use.

namespace qta {

// A number in hundredths, offset by 2^31. Rates are packed tenfold, and so keep three decimals.
class PackedNumber {
 public:
  PackedNumber() { stored_ = zero; }

  static bool can_hold(double value);
  // The value must be one that it can hold.
  PackedNumber& operator=(double value);
  operator double() const { return (static_cast<double>(stored_) - zero) / 100; }
  PackedNumber& operator+=(double amount) { return *this = *this + amount; }

 private:
  static constexpr std::uint32_t zero = 0x8000'0000;

  UInt32 stored_;
};

struct PayrollOptionsRecord {
  ModuleOptionsRecord head;                          //   0
  char post_to_gl = 'N';                             //  26
  Text<5> unused_27;                                 //  27
  char uses_departments = 'N';                       //  32
  Text<10> unused_33;                                //  33
  std::array<Single, 2> overtime_factors;            //  43
  char differential_kind = 'A';                      //  51 'P' percentages, else amounts per hour
  std::array<Single, 2> shift_differentials;         //  52 of the shifts 2 and 3
  Zeros<105> unused_60;                              //  60
  Double default_account;                            // 165
  Zeros<190> unused_173;                             // 173
  Text<20> report_printers{"11111111111111111111"};  // 363
};
static_assert(sizeof(PayrollOptionsRecord) == 383);

// The record of kind '0' of an employee, who also has records of the kinds '1' and '2' under key 1 alone.
struct EmployeeRecord {
  Text<6> employee_number;  //   0 the department, or "00", and the employee ID
  char kind = '0';          //   6
  Text<24> name;            //   7
  Text<121> unused_31;      //  31
  char sort_152 = ' ';      // 152 this and the other sort fields make up key 2
  Text<21> unused_153;      // 153
  char sort_174 = ' ';      // 174
  char pay_type = 'H';      // 175 'H' hourly
  PackedNumber rate;        // 176 tenfold
  Text<13> unused_180;      // 180
  Text<3> sort_193;         // 193
  Text<13> unused_196;      // 196
  char sort_209 = ' ';      // 209
  Text<13> unused_210;      // 210
  char sort_223 = ' ';      // 223
  Text<13> unused_224;      // 224
  char sort_237 = ' ';      // 237

  static constexpr const char* piece = "EMP.D";
  static KeyedLayout layout() { return {368, 2048, {unique_key(7), duplicate_key(15)}}; }
  KeyTexts keys() const {
    const std::string number = employee_number.str();
    return {number + kind,
            number + sort_174 + pay_type + sort_193.str() + sort_209 + sort_223 + sort_237 + sort_152};
  }
};
static_assert(sizeof(EmployeeRecord) == 238);

// The first record of the employee file. It has no key.
struct PayrollHeaderRecord {
  static constexpr std::uint32_t record_position = 368;

  Zeros<115> unused;      //   0
  Int16 current_month;    // 115
  Int16 current_quarter;  // 117
  Int16 current_year;     // 119
};

struct PayAccountEntry {
  Text<6> account;
  PackedNumber amount;
};

// An employee's two records of the transaction file, which has no generation.
inline constexpr const char* payroll_transactions_piece = "TRN.D";
inline KeyedLayout payroll_transactions_layout() { return {327, 2048, {unique_key(7)}}; }

// Hours types count 0 for regular hours, 1 and 2 for the two overtimes.
struct PayTotalsRecord {
  Text<6> employee_number;                     //   0
  char kind = '0';                             //   6
  std::array<PackedNumber, 3> pay;             //   7 by hours type
  std::array<PackedNumber, 18> other_pay;      //  19
  std::array<PackedNumber, 3> hours;           //  91
  std::array<Int16, 2> unused_103;             // 103
  std::array<PackedNumber, 32> other_figures;  // 107
  std::array<PayAccountEntry, 3> accounts;     // 235
  Text<1> unused_265;                          // 265

  KeyTexts keys() const { return {employee_number.str() + kind}; }
};
static_assert(sizeof(PayTotalsRecord) == 266);

struct HoursSlot {
  char shift = ' ';
  PackedNumber differential;
  PackedNumber base_rate;  // tenfold
  char hours_type = ' ';
  PackedNumber rate;  // tenfold
  PackedNumber hours;
  PackedNumber pay;
};

struct HoursRecord {
  Text<6> employee_number;                   //   0
  char kind = '1';                           //   6
  std::array<HoursSlot, 10> slots;           //   7
  std::array<PayAccountEntry, 10> accounts;  // 227

  KeyTexts keys() const { return {employee_number.str() + kind}; }
};
static_assert(sizeof(HoursRecord) == 327);

}  // namespace qta
