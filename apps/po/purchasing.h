#pragma once

#include "apps/common/installation.h"
#include "apps/po/order_files.h"
#include "records/ap_records.h"
#include "records/configuration.h"
#include "records/po_options.h"

namespace qta::po {

// The items of the maintenance group.
inline constexpr int purge_option = 1;
inline constexpr int options_option = 2;

// The module as one menu item finds it.
struct Purchasing {
  Runtime& rt;
  PoOptionsRecord options;
  Table<PoOptionsRecord> options_file;
  Table<ModulePrinterRecord> printers;  // open for the options only
  OrderFiles orders;
  std::optional<Table<VendorRecord>> vendors;  // none during the installation

  const std::string& work_path() const { return orders.names.path; }
};

// Reads the company and its options, and opens the files of the menu item. While the module is being
// installed there are no orders, and no other module's files are opened. Whatever is missing or in use
// abandons the item.
Purchasing open_module(Runtime& rt);

// The terminal's record. When there is none, the user has been told.
std::optional<Row<ModulePrinterRecord>> read_order_printers(const Table<ModulePrinterRecord>& file);

}  // namespace qta::po
