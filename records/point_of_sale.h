#pragma once

#include <array>
#include <string>

#include "records/keyed_layout.h"
#include "support/fields.h"

// The keyed files of the point-of-sale module, as far as the imports use them. The module's own records
// may be longer. What has not been set up holds zero bytes.

namespace qta {

// The first record of its file counts.
struct PosAccountRecord {
  static inline const std::string file_name = "POS\\GLAD1.DAT";

  Text<72> unused_0;                    //   0
  Text<6> cost_of_goods_account;        //  72
  Text<6> inventory_account;            //  78
  Text<12> unused_84;                   //  84
  Text<6> gift_account;                 //  96
  Text<6> unused_102;                   // 102
  std::array<Text<6>, 9> tax_accounts;  // 108 of the tax tables 1 to 9

  static KeyedLayout layout() { return {162, 1024, {unique_key(1)}}; }
  KeyTexts keys() const { return {"1"}; }
};
static_assert(sizeof(PosAccountRecord) == 162);

// The product codes under which receipts go to receivables. The first record of its file counts.
struct PosProductRecord {
  static inline const std::string file_name = "POS\\GLAD4.DAT";

  char sales = '\0';     // 0
  Text<2> unused;        // 1
  char payments = '\0';  // 3
  char returns = '\0';   // 4

  static KeyedLayout layout() { return {32, 1024, {unique_key(1)}}; }
  KeyTexts keys() const { return {"1"}; }
};
static_assert(sizeof(PosProductRecord) == 5);

// The running totals of one tax table, in the inventory's directory.
struct PosTaxRecord {
  char table = ' ';       //  0 '1' to '9', and '0' for the tenth
  Double taxable_amount;  //  1
  Double tax_amount;      //  9
  Text<15> unused;        // 17

  static std::string file_name(const std::string& company_id) { return "PSTAX.D" + company_id; }
  static KeyedLayout layout() { return {32, 1024, {unique_key(1)}}; }
  KeyTexts keys() const { return {std::string(1, table)}; }
};
static_assert(sizeof(PosTaxRecord) == 32);

}  // namespace qta
