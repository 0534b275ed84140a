/*
 * Creates the receivables files of a company and marks the module as installed. CREATEARFILES
 * makes the files one after another, each with the layout of its record type, and sets the mark at
 * the end; UNDOINSTALL takes the installation back.
 */
#include "apps/ar/options/installation.h"

#include "apps/common/installation.h"
#include "apps/common/program_switch.h"
#include "records/ar_records.h"
#include "runtime/table.h"

namespace qta::ar {
namespace {

constexpr int file_not_created = 5;

// The record type cannot be deduced from the arguments and must be named in the call. It has to be
// the type that the file is later read with, since its layout defines the new file.
template <class Record>
void create(Runtime& rt, const std::string& name, const std::string& description) {
  show_creating(rt, description);
  if (failed(rt_create(rt, name, Record::layout()))) abandon_item(rt, coded(file_not_created));
}

}  // namespace

Answer ask_to_create_files(Runtime& rt) {
  return rt_inputyn(rt, "[M0510KL]Ready to Create Accounts Receivable Files - Continue (Y/N):[H]<Y007001207>",
                    true);
}

void CREATEARFILES(Runtime& rt, const std::string& file_generation) {
  // All seven names come from the same data path, generation and company ID, so the files form one
  // set.
  const ArFileNames names{rt.common.data_path, file_generation, rt.common.company_id};
  create<ArCustomerRecord>(rt, names.customers(), "Customer Master file");
  create<ArShipToRecord>(rt, names.ship_to(), "Ship to Address file");
  create<ArTaxRecord>(rt, names.sales_tax(), "Sales Tax file");
  create<ArDistributionRecord>(rt, names.distribution(), "G/L Account Distribution file");
  create<ArTransactionRecord>(rt, names.transactions(), "Customer Transaction file");
  create<ArAutomaticRecord>(rt, names.automatic(), "Customer Automatic Transaction file");
  create<ArTemporaryGlRecord>(rt, names.temporary_gl(), "Temp. G/L Trans. file");
  // Comes last, so that the company is not marked before its files have been created. If the mark
  // cannot be set, the item is abandoned as well.
  if (!mark_installed(rt, Module::ar)) throw ItemAbandoned{};
}

void UNDOINSTALL(Runtime& rt) { undo_installation(rt, Module::ar); }

}  // namespace qta::ar
