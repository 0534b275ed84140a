#pragma once

namespace qta::ar {

// The option number of each item of the receivables menu within its group.
struct MenuOptionTable {
  static constexpr int absent = -1;

  int customers = 1;
  int ship_to = 2;
  int sales_tax = 3;
  int distribution = 4;
  int automatic = 5;
  int point_of_sale = absent;
  int options = 6;

  int query = 1;
  int transactions = 2;
  int payments = 3;
  int reconcile = 4;
  int service_charges = 5;
  int journal = 6;
  int close_period = 7;
  int import = absent;

  int statements = 1;
  int transaction_register = 2;
  int aged_receivables = 3;
  int past_due = 4;
  int tax_summary = 5;
  int customer_list = 6;
  int tax_list = 7;
  int stored_procedures = 8;
};

// `addon_flag` is the hand-over block's.
constexpr MenuOptionTable MENUOPTIONS(bool pos_enabled, char addon_flag) {
  MenuOptionTable table;
  if (pos_enabled) table.point_of_sale = table.options++;
  if (addon_flag >= '1' && addon_flag <= '9') table.import = table.close_period + 1;
  return table;
}

}  // namespace qta::ar
