/*
 * Adds up and walks the transactions of one document. All three public functions go through
 * scan_document, so they agree on what belongs to a document; GROUPTOTAL is a reduced view of
 * OPENITEMSUM. A document without transactions gives zeros and no first key, or no row.
 */
#include "apps/ar/library/documents.h"

#include <algorithm>

#include "support/rounding.h"

namespace qta::ar {
namespace {

constexpr std::size_t document_key_length = 12;

// The key is brought to exactly twelve characters, so a longer transaction key can be passed to
// name its whole document.
Table<ArTransactionRecord>::Scan scan_document(const Table<ArTransactionRecord>& transactions,
                                               std::string_view key) {
  return transactions.scan(1, padded(key, document_key_length));
}

void count(OpenItemSummary& summary, const ArTransactionRecord& transaction) {
  const double amount = round_to_cents(transaction.amount);
  // Rounded after each addition, so that binary fractions such as 0.1 + 0.2 do not build up an
  // error over a long document.
  summary.total = round_to_cents(summary.total + amount);
  summary.high_number = std::max(summary.high_number, leading_number(transaction.sequence));
  const bool forced = transaction.description == "~FORCED~";
  // Independent of the record type: a closed transaction described as "~FORCED~" adds to both the
  // forced and the closed figures.
  if (forced || transaction.description == "~UNFORCED~") {
    ++(forced ? summary.forced_count : summary.unforced_count);
    summary.forced_total = round_to_cents(summary.forced_total + amount);
  }
  if (transaction.record_type == ArTransactionRecord::closed) {
    ++summary.closed_count;
    summary.closed_total = round_to_cents(summary.closed_total + amount);
  } else {
    // Every transaction is either closed or ordinary, so the two counts together give the number
    // of transactions.
    ++summary.ordinary_count;
  }
}

}  // namespace

OpenItemSummary OPENITEMSUM(const Table<ArTransactionRecord>& transactions, std::string_view key,
                            std::string_view period) {
  OpenItemSummary summary;
  auto document = scan_document(transactions, key);
  for (const ArTransactionRecord& transaction : document) {
    // The scan's key belongs to the current transaction, so it is taken on the first pass only.
    if (!summary.first) summary.first = document.key();
    count(summary, transaction);
    if (transaction.period == period) ++summary.period_count;
  }
  return summary;
}

GroupTotal GROUPTOTAL(const Table<ArTransactionRecord>& transactions, std::string_view key) {
  // The period affects only period_count, which is dropped here.
  const OpenItemSummary summary = OPENITEMSUM(transactions, key, "");
  return {summary.total, summary.high_number};
}

std::optional<Row<ArTransactionRecord>> LASTINGROUP(const Table<ArTransactionRecord>& transactions,
                                                    std::string_view key) {
  std::optional<Row<ArTransactionRecord>> last;
  // Each row replaces the one before, so the whole document is read to reach its end.
  for (const Row<ArTransactionRecord>& transaction : scan_document(transactions, key)) last = transaction;
  return last;
}

}  // namespace qta::ar
