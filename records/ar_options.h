#pragma once

#include <array>

#include "records/company_record.h"

namespace qta {

inline constexpr std::size_t terms_code_count = 5;
// The last terms code gives days of the month instead of numbers of days.
inline constexpr std::size_t day_of_month_terms = terms_code_count - 1;

// The record "AR" of the receivables options file. Flags are 'Y' or 'N'.
struct ArOptionsRecord {
  Text<2> module_code{"AR"};                                 //   0
  Text<8> controller_password;                               //   2
  Text<8> operator_password;                                 //  10
  char use_menus = 'Y';                                      //  18
  char allow_changes = 'Y';                                  //  19
  char force_control_reports = 'N';                          //  20
  char keep_history = 'Y';                                   //  21
  Text<2> file_generation{"01"};                             //  22 part of the data files' names
  Text<2> current_period{"01"};                              //  24
  Text<2> unused_26;                                         //  26
  char post_to_gl = 'N';                                     //  28
  Text<3> age_period_length{"030"};                          //  29 days
  std::array<Text<20>, 3> short_messages;                    //  32 for the three aging periods
  char customer_types = '0';                                 //  92 '0' to '3': who pays service charges
  char amount_or_percent = 'P';                              //  93 'A' or 'P'
  Single min_amount;                                         //  94
  char include_past_charges = 'N';                           //  98
  char balance_basis = 'E';                                  //  99 'A' average daily, 'E' ending
  std::array<Single, 4> charge_rates;                        // 100
  std::array<Text<11>, terms_code_count> terms_description;  // 116
  std::array<Single, terms_code_count> discount_percent;     // 171
  std::array<Int16, terms_code_count> discount_days;         // 191
  std::array<Int16, terms_code_count> due_days;              // 201
  char auto_invoice_numbering = 'Y';                         // 211
  Text<6> starting_invoice_number{"000001"};                 // 212 the next one to hand out
  Text<6> ending_invoice_number{"999999"};                   // 218
  Text<6> invoice_reset_number{"000001"};                    // 224
  Text<2> other_flags{"NN"};                                 // 230 of the module's other programs
  char check_credit_limit = 'N';                             // 232
  char consolidate_transactions = 'N';                       // 233
  Text<3> unused_234;                                        // 234
  char old_print_company_name = 'Y';                         // 237 counts while 242 is no flag
  char old_print_titles = 'Y';                               // 238 counts while 243 is no flag
  Text<2> unused_239;                                        // 239
  char invoicing_use_menus = 'Y';                            // 241
  char print_company_name = 'Y';                             // 242
  char print_titles = 'Y';                                   // 243
  char expanded_lookups = 'N';                               // 244
  char extended_messages = 'N';                              // 245
  char unused_246 = 'N';                                     // 246
  char terms5_discount_next_month = 'N';                     // 247
  char terms5_due_next_month = 'N';                          // 248
  Text<38> unused_249;                                       // 249

  static KeyedLayout layout() { return {287, 1024, {unique_key(2)}}; }
  KeyTexts keys() const { return {module_code.str()}; }
};
static_assert(sizeof(ArOptionsRecord) == 287);

// Half of an extended dunning message, in the same file. The keys "D1", "D3" and "D5" hold the first 225
// characters of the three messages, "D2", "D4" and "D6" the last 150.
struct DunningRecord {
  Text<2> key;     // 0
  Text<285> text;  // 2

  KeyTexts keys() const { return {key.str()}; }
};
static_assert(sizeof(DunningRecord) == sizeof(ArOptionsRecord));

}  // namespace qta
