#pragma once

#include <optional>
#include <string>

#include "apps/gl/ledger.h"
#include "runtime/screens.h"

namespace qta::gl {

// The key of a typed number, which may lack its two department digits. Nothing for one outside the chart's
// range.
std::optional<std::string> account_key_for(double number, const GlOptionsRecord& options, int account_digits);

// Asks for an account number in the form's one field, with the list of accounts behind F2 and an empty field.
// Nothing for an exit key, which `last_key` then holds. The account need not exist.
std::optional<std::string> GETACCOUNT(const Ledger& ledger, const std::string& markup, double start = 0);

// The same for a department. READDEPT tells the user when there is none.
std::optional<std::string> GETDEPT(const Ledger& ledger, const std::string& markup);
std::optional<GlDepartmentRecord> READDEPT(const Ledger& ledger, const std::string& code);

}  // namespace qta::gl
