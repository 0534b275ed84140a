#pragma once

#include <functional>

#include "apps/common/payment_terms.h"
#include "apps/import/receipt.h"
#include "records/ar_options.h"
#include "records/ar_records.h"
#include "records/gl_records.h"
#include "records/point_of_sale.h"

// What a receipt does to receivables. These rules touch no file, and count only the transactions that post.

namespace qta::imports {

// A sale takes the next number and its payment shares it; anything else is an open credit, number "0".
// Answers the number that is next afterwards.
int number_invoices(Receipt& receipt, int next_number);

void update_customer(ArCustomerRecord& customer, const PosTransaction& transaction);

// A code other than '1' to '5' makes a sale due at once.
TermsDates dates_of_sale(DayNumber date, char terms_code, const ArOptionsRecord& options);
ArTransactionRecord record_of(const PosTransaction& transaction, char terms_code,
                              const ArOptionsRecord& options);

// What the receipt adds to each tax table.
std::vector<PosTaxRecord> taxes_of(const Receipt& receipt);

using DistributionOf = std::function<ArDistributionRecord(const PosTransaction&)>;
std::vector<JournalXferRecord> ledger_entries(const Receipt& receipt, const DistributionOf& distribution_of,
                                              const PosAccountRecord& accounts);

}  // namespace qta::imports
