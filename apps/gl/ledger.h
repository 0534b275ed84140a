#pragma once

#include <string>
#include <vector>

#include "apps/common/ledger_session.h"
#include "records/configuration.h"
#include "records/gl_options.h"

namespace qta::gl {

inline const std::string amount_mask = "###,###,###.##-";

// Amounts that differ by no more than this are equal.
inline constexpr double half_cent = 0.005;

// The five files of one generation.
struct LedgerFiles {
  LedgerFiles(Runtime& rt, const GlFileNames& file_names, int mode = open_mode::shared);

  std::vector<FileEntry> all() const { return {master, transactions, departments, budgets, repeating}; }

  GlFileNames names;
  Table<GlMasterRecord> master;
  Table<GlTransactionRecord> transactions;
  Table<GlDepartmentRecord> departments;
  Table<GlBudgetRecord> budgets;
  Table<GlTransactionRecord> repeating;
};

// The company's ledger, as every function finds it.
struct Ledger : LedgerFiles {
  Runtime& rt;
  GlOptionsRecord options;
  Text<40> report_printers;

  std::string period_end_date() const {
    return options.period_end_date(options.period_no(), rt.common.work_date);
  }
  Table<GlOptionsRecord> options_file(int mode = open_mode::exclusive_read) const;
};

// Reads the company, the options and the printer assignments, and opens the ledger's files. The routines of
// this header end the function, after a message, when something cannot be opened or read.
Ledger GLSTART(Runtime& rt);

// Opens the ledger's files again. Nobody can change the options while they are open.
void OPENGLFILES(const Ledger& ledger);
void OPENFILESET(Runtime& rt, const std::vector<FileEntry>& files);

}  // namespace qta::gl
