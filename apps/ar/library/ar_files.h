#pragma once

#include <optional>
#include <vector>

#include "apps/ar/library/shared_block.h"
#include "records/ar_records.h"
#include "records/configuration.h"
#include "records/gl_options.h"
#include "runtime/table.h"

// Opening the files for the menu item that the common block names. Each routine closes what was open. A
// failure gets its message and abandons the item (see apps/common/program_switch.h).

namespace qta::ar {

struct OptionsFiles {
  Table<ArOptionsRecord> options;
  Table<ModulePrinterRecord> printers;
};

// Opens the company, options and printer files, and loads the company, the options and the terminal's
// printer assignments. The options item and the period close have the options file to themselves.
OptionsFiles OPENAROPTIONS(ArSharedBlock& shared);

Table<GlOptionsRecord> OPENGLOPTIONS(Runtime& rt);
GlOptionsRecord READGLOPTIONS(const Table<GlOptionsRecord>& file);

struct ArFiles {
  Table<ArOptionsRecord> options;
  Table<ArCustomerRecord> customers;
  Table<ArDistributionRecord> distribution;
  Table<ArTaxRecord> sales_tax;
  Table<ArShipToRecord> ship_to;
  Table<ArAutomaticRecord> automatic;
  Table<ArTransactionRecord> transactions;
  std::optional<Table<ArTemporaryGlRecord>> temporary_gl;  // for processing
  std::optional<Table<GlMasterRecord>> accounts;           // with the general ledger
  std::optional<KeyedFile> invoices;                       // with invoicing
  std::optional<KeyedFile> supplemental_customers;         // with point of sale
};

// After OPENAROPTIONS. `statements_mode` is the options file's mode for the customer statements, the one
// item that chooses it for itself.
ArFiles OPENARFILES(ArSharedBlock& shared, const std::string& ledger_generation, int statements_mode);

// All of the above: the start of a program that works with the data files.
ArFiles ARSTART(ArSharedBlock& shared, int statements_mode = open_mode::shared);

void OPENTABLE(Runtime& rt, const std::vector<FileEntry>& files);

// False, after a message, when one of these open files is empty.
[[nodiscard]] bool CHECKFILES(Runtime& rt, const std::vector<KeyedFile>& files_to_check);

}  // namespace qta::ar
