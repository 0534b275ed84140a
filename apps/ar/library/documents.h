#pragma once

#include <optional>
#include <string_view>

#include "records/ar_records.h"
#include "runtime/table.h"

// A document is the transactions that share a customer and an invoice number. Where one is named by a key,
// only the key's first twelve characters count. Totals are rounded to cents.

namespace qta::ar {

struct OpenItemSummary {
  double total = 0;
  int high_number = 0;  // the highest sequence number
  int ordinary_count = 0;
  int closed_count = 0;
  double closed_total = 0;
  int period_count = 0;     // entered in the period that was asked for
  int forced_count = 0;     // described as "~FORCED~"
  int unforced_count = 0;   // described as "~UNFORCED~"
  double forced_total = 0;  // of both
  std::optional<KeyEntry> first;
};

OpenItemSummary OPENITEMSUM(const Table<ArTransactionRecord>& transactions, std::string_view key,
                            std::string_view period);

struct GroupTotal {
  double total = 0;
  int group_high_number = 0;
};

GroupTotal GROUPTOTAL(const Table<ArTransactionRecord>& transactions, std::string_view key);

// The document's last transaction in key order.
std::optional<Row<ArTransactionRecord>> LASTINGROUP(const Table<ArTransactionRecord>& transactions,
                                                    std::string_view key);

}  // namespace qta::ar
