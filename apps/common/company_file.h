#pragma once

#include <functional>

#include "runtime/table.h"

namespace qta {

// The company's flag of a module whose files need attention. The programs that depend on it do not start.
inline constexpr char module_blocked = 'X';

Table<CompanyRecord> company_table(Runtime& rt, std::string description = "Q.T.A. Company File",
                                   int mode = open_mode::shared);

// Changes the current company's record under its lock, as the end of an installation does, and keeps
// `company_rec` in step. While another station holds the record the user may try again; false when they
// gave up. All files are closed before and after.
[[nodiscard]] bool change_company_record(Runtime& rt, const std::function<void(CompanyRecord&)>& change);

}  // namespace qta
