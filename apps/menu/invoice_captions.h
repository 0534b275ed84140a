#pragma once

#include <string>
#include <vector>

namespace qta::menu {

// The records "I0" to "I5" of the receivables options file: a head and a body for each of Invoicing's three
// printed forms. Each begins with its key.
std::vector<std::string> default_invoice_captions();

}  // namespace qta::menu
