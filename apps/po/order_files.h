/*
 * Binds the header, line and serial files of one company to their record types, with one open mode
 * for all three.
 */
#pragma once

#include "records/po_records.h"
#include "runtime/table.h"

namespace qta::po {

// A company's three order files.
struct OrderFiles {
  OrderFiles(Runtime& rt, const PoFileNames& file_names, int mode = open_mode::shared)
      : names(file_names),
        headers(rt, names.headers(), "Purchase Order Header File For " + names.company_id, mode),
        lines(rt, names.lines(), "Purchase Order Line Items File For " + names.company_id, mode),
        serials(rt, names.serials(), "Purchase Order Serial Items File For " + names.company_id, mode) {}

  bool has_order_with(char status) const {
    return headers.find_key({&status, 1}, PoHeaderRecord::by_status).has_value();
  }

  // Must stay ahead of the tables: members are initialised in the order of declaration, and each
  // table takes its file name from here.
  PoFileNames names;
  Table<PoHeaderRecord> headers;
  Table<PoLineRecord> lines;
  Table<PoSerialRecord> serials;
};

}  // namespace qta::po
