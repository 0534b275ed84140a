#pragma once

#include <array>
#include <string>
#include <string_view>

#include "records/company_record.h"

namespace qta {

// The record "GL" of the ledger's options file. Flags are 'Y' or 'N'.
struct GlOptionsRecord {
  Text<2> module_code{"GL"};                        //   0
  Text<8> controller_password;                      //   2
  Text<8> operator_password;                        //  10
  char module_flag = 'Y';                           //  18 use the menus
  char allow_changes = 'Y';                         //  19 deleting lines and editing repeating ones
  char unused_20 = 'N';                             //  20
  char keep_detail = 'Y';                           //  21 the year's lines are carried from period to period
  Text<2> gl_generation;                            //  22
  Text<2> current_period;                           //  24
  Text<2> periods_in_year;                          //  26
  char closing_period = 'N';                        //  28 an extra period follows the last
  std::array<Text<5>, 13> period_ends;              //  29 "MM/DD"
  Text<4> transfer_flags{"NNNN"};                   //  94 summary journals of PR, AP, AR, FA
  char balance_default = 'Y';                       //  98 force balance
  Text<3> unused_99;                                //  99
  char last_year_kept = 'Y';                        // 102
  char consolidates = 'N';                          // 103
  std::array<Text<2>, 32> consolidated;             // 104 company IDs
  std::array<Text<6>, 9> control_accounts;          // 168
  std::array<Text<18>, 9> control_titles;           // 222 the names of the sources 1 to 9
  Text<2> fiscal_year;                              // 384 of the current period; blank for the working date's
  Text<23> unused_386;                              // 386
  Text<20> function_flags{"NNNNNNNNNNNNNNNNNNNN"};  // 409
  char report_destination = '1';                    // 429

  int period_no() const { return leading_number(current_period); }
  // With the closing period.
  int period_count() const { return leading_number(periods_in_year) + (closing_period == 'Y' ? 1 : 0); }
  // Whether the two can be used to index the periods.
  bool has_valid_periods() const {
    return period_no() >= 1 && period_no() <= period_count() && period_count() <= 13;
  }

  // Two digits.
  std::string year(std::string_view work_date) const;
  // Month/day/year, in the year of the current period.
  std::string period_end_date(int period, std::string_view work_date) const;

  int first_account() const { return leading_number(control_accounts[0]); }
  // Accounts below this one are on the balance sheet.
  int income_from() const { return leading_number(control_accounts[2]); }
  int top_account() const { return leading_number(control_accounts[6]); }
  std::string retained_earnings_account() const;
  std::string current_earnings_account() const;
  bool is_balance_sheet_account(std::string_view account_key) const {
    return leading_number(account_key) < income_from();
  }

  static KeyedLayout layout() { return {430, 1024, {unique_key(2)}}; }
  KeyTexts keys() const { return {module_code.str()}; }
};
static_assert(sizeof(GlOptionsRecord) == 430);

}  // namespace qta
