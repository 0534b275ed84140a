#pragma once

#include <optional>
#include <string_view>

#include "records/ar_records.h"
#include "runtime/table.h"

// Reading one record of an open file by what the user typed.

namespace qta::ar {

enum class IfMissing { tell, silent };

std::optional<Row<ArCustomerRecord>> READCUST(const Table<ArCustomerRecord>& customers,
                                              std::string_view customer_id,
                                              IfMissing if_missing = IfMissing::tell);

struct LockedCustomer {
  Row<ArCustomerRecord> customer;
  RecordLock lock;  // false when another station holds the customer
};

// Nothing, too, for a customer that another station deleted before the lock was taken.
std::optional<LockedCustomer> LOCKCUST(const Table<ArCustomerRecord>& customers, std::string_view customer_id,
                                       IfMissing if_missing = IfMissing::tell);

std::optional<Row<ArShipToRecord>> READSHIPTO(const Table<ArShipToRecord>& addresses,
                                              std::string_view customer_id, std::string_view ship_to_id,
                                              IfMissing if_missing = IfMissing::tell);

std::optional<Row<ArDistributionRecord>> READDIST(const Table<ArDistributionRecord>& distribution,
                                                  std::string_view code_type, char code_value);

std::optional<Row<ArTaxRecord>> READTAX(const Table<ArTaxRecord>& taxes, std::string_view tax_code,
                                        IfMissing if_missing = IfMissing::tell);

// Whether there is such a file, and its record with the key "C" + code holds the value in characters 12
// to 17.
bool CODEMATCH(std::string_view value, std::string_view code, const std::optional<KeyedFile>& file);

}  // namespace qta::ar
