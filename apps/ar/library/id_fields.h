#pragma once

#include <string>

#include "records/ar_options.h"
#include "records/ar_records.h"
#include "runtime/screens.h"
#include "runtime/table.h"

// Fields for the key of an open file, each with its lookup list on F2. A choice from the list counts as
// Enter; leaving the list asks again. Whether a typed key exists is for the readers to say.

namespace qta::ar {

struct IdField {
  std::string markup;   // a form with the one field, and F2 among its keys
  int lookup_rows = 0;  // 0, or more than 12, is 12
};

// An empty field opens the list too. The options choose between the short and the wide list.
Input GETCUSTID(const Table<ArCustomerRecord>& customers, const ArOptionsRecord& options,
                const IdField& field, Text<6>& customer_id);

// An empty field opens the list too. Outside `add_mode` the customer's own ID is refused, and an address
// that is filed under it is deleted.
Input GETSHIPID(const Table<ArShipToRecord>& addresses, const Text<6>& customer_id, const IdField& field,
                Text<6>& ship_to_id, bool add_mode = false);

// A capital, a digit or a blank.
Input GETDISTCODE(const Table<ArDistributionRecord>& distribution, std::string_view code_type,
                  const IdField& field, char& code_value);

Input GETTAXCODE(const Table<ArTaxRecord>& taxes, const IdField& field, Text<3>& tax_code);

// Whether the user wants to add what was not found.
bool ASKADDCODE(Runtime& rt, std::string_view text);
bool ASKADDCUST(Runtime& rt);

// Warns of small letters in the ID, and tells whether the user wants to type it again.
bool LOWERCASEWARN(Runtime& rt, std::string_view customer_id);

}  // namespace qta::ar
