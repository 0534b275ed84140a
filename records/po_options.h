#pragma once

#include <array>

#include "records/company_record.h"

namespace qta {

// The record "PO" of the purchase-order options file. Flags are 'Y' or 'N'.
struct PoOptionsRecord {
  // The menu items that can be followed by a backup, in the order of `backup_settings`.
  enum BackupItem { options, orders, receipts, inventory_update, invoices, purge, backup_item_count };

  Text<2> module_code{"PO"};                //   0
  Text<8> controller_password;              //   2
  Text<8> operator_password;                //  10
  char use_menus = 'Y';                     //  18
  char allow_changes = 'Y';                 //  19
  char force_control_reports = 'N';         //  20
  char grand_totals_page = 'N';             //  21
  Text<2> file_generation{"01"};            //  22 the order files carry none in their names
  char cert_compliance_default = 'N';       //  24
  char add_new_items = 'N';                 //  25
  char add_new_vendors = 'N';               //  26
  char preprinted_forms = 'N';              //  27
  char inventory_interface = 'N';           //  28
  char costs_at_receipt = 'N';              //  29
  char new_items_at_receipt = 'N';          //  30
  char auto_numbering = 'N';                //  31
  Int32 current_po_number;                  //  32
  Int32 ending_po_number;                   //  36
  Int32 po_reset_number;                    //  40
  Text<30> confirm_to_default;              //  44
  Text<30> default_purchaser;               //  74
  Text<15> fob_default;                     // 104
  Text<15> ship_via_default;                // 119
  Text<15> credit_terms_default;            // 134
  Text<20> purchaser_phone;                 // 149
  std::array<Text<10>, 4> misc_cost_descs;  // 169
  char print_company_name = 'Y';            // 209
  Text<21> backup_settings{"NNNNNN"};       // 210 'R', 'O' or 'N' for each BackupItem
  Text<21> unused;                          // 231

  static KeyedLayout layout() { return {252, 1024, {unique_key(2)}}; }
  KeyTexts keys() const { return {module_code.str()}; }
};
static_assert(sizeof(PoOptionsRecord) == 252);

}  // namespace qta
