/*
 * Finds one record by a typed code and, unless told to be silent, shows the library's numbered
 * message when there is none. The readers pad the code to the width of its key and share the
 * template read; LOCKCUST goes its own way because it must lock between finding and fetching.
 * CODEMATCH only compares, and shows no message.
 */
#include "apps/ar/library/readers.h"

#include "runtime/messages.h"

namespace qta::ar {
namespace {

constexpr int customer_not_found = 6;
constexpr int distribution_code_not_found = 8;
constexpr int ship_to_not_found = 9;
constexpr int tax_code_not_found = 20;
// In the first byte of a customer record this marks one that has been deleted.
constexpr char freed_record = '\xFF';

// The message goes to the runtime of the file itself, so callers need not pass one. An empty
// result is returned either way.
template <class Record>
std::optional<Row<Record>> read(const Table<Record>& file, const std::string& key, IfMissing if_missing,
                                int message) {
  std::optional<Row<Record>> row = file.find(key);
  if (!row && if_missing == IfMissing::tell) rt_message(file.runtime(), coded(message));
  return row;
}

}  // namespace

std::optional<Row<ArCustomerRecord>> READCUST(const Table<ArCustomerRecord>& customers,
                                              std::string_view customer_id, IfMissing if_missing) {
  return read(customers, padded(customer_id, 6), if_missing, customer_not_found);
}

std::optional<LockedCustomer> LOCKCUST(const Table<ArCustomerRecord>& customers, std::string_view customer_id,
                                       IfMissing if_missing) {
  if (const std::optional<KeyEntry> key = customers.find_key(padded(customer_id, 6))) {
    // The lock comes before the fetch, so the record is read as it stands once other stations are
    // kept out. Between find_key and here another station may have deleted it, which the first
    // byte shows. If the lock was not obtained the customer is returned all the same, so the
    // caller must test the lock before changing anything.
    RecordLock lock = rt_lockrec(customers, key->position);
    const Row<ArCustomerRecord> customer = customers.fetch(key->position);
    if (customer.customer_id[0] != freed_record) return LockedCustomer{customer, std::move(lock)};
  }
  // Reached both when the key is not there and when the record was freed; the user gets the same
  // message.
  if (if_missing == IfMissing::tell) rt_message(customers.runtime(), coded(customer_not_found));
  return std::nullopt;
}

std::optional<Row<ArShipToRecord>> READSHIPTO(const Table<ArShipToRecord>& addresses,
                                              std::string_view customer_id, std::string_view ship_to_id,
                                              IfMissing if_missing) {
  // Both parts are padded, so the ship-to ID always begins at the seventh character, however short
  // the customer ID is.
  return read(addresses, padded(customer_id, 6) + padded(ship_to_id, 6), if_missing, ship_to_not_found);
}

// Has no silent form: a missing code is always reported.
std::optional<Row<ArDistributionRecord>> READDIST(const Table<ArDistributionRecord>& distribution,
                                                  std::string_view code_type, char code_value) {
  return read(distribution, ArDistributionRecord::key(code_type, code_value), IfMissing::tell,
              distribution_code_not_found);
}

std::optional<Row<ArTaxRecord>> READTAX(const Table<ArTaxRecord>& taxes, std::string_view tax_code,
                                        IfMissing if_missing) {
  return read(taxes, padded(tax_code, 3), if_missing, tax_code_not_found);
}

bool CODEMATCH(std::string_view value, std::string_view code, const std::optional<KeyedFile>& file) {
  if (!file) return false;
  const std::optional<KeyEntry> key = file->find_key("C" + std::string(code));
  // Offset 11 counts from zero. The comparison is exact, so the value needs the same length and
  // padding as the six characters in the record.
  return key && slice(file->rt_fetch(key->position), 11, 6) == value;
}

}  // namespace qta::ar
