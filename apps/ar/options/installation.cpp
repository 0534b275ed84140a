#include "apps/ar/options/installation.h"

#include "apps/common/company_file.h"
#include "apps/common/program_switch.h"
#include "records/ar_records.h"
#include "runtime/disks.h"

namespace qta::ar {
namespace {

constexpr int file_not_created = 5;

template <class Record>
void create(Runtime& rt, const std::string& name, const std::string& description) {
  rt_show(rt, "[M0101KL][M0520][H]Creating " + description + "<>");
  if (failed(rt_create(rt, name, Record::layout()))) abandon_item(rt, coded(file_not_created));
}

}  // namespace

Answer ask_to_create_files(Runtime& rt) {
  return rt_inputyn(rt, "[M0510KL]Ready to Create Accounts Receivable Files - Continue (Y/N):[H]<Y007001207>",
                    true);
}

void CREATEARFILES(Runtime& rt, const std::string& file_generation) {
  const ArFileNames names{rt.common.data_path, file_generation, rt.common.company_id};
  create<ArCustomerRecord>(rt, names.customers(), "Customer Master file");
  create<ArShipToRecord>(rt, names.ship_to(), "Ship to Address file");
  create<ArTaxRecord>(rt, names.sales_tax(), "Sales Tax file");
  create<ArDistributionRecord>(rt, names.distribution(), "G/L Account Distribution file");
  create<ArTransactionRecord>(rt, names.transactions(), "Customer Transaction file");
  create<ArAutomaticRecord>(rt, names.automatic(), "Customer Automatic Transaction file");
  create<ArTemporaryGlRecord>(rt, names.temporary_gl(), "Temp. G/L Trans. file");
  const auto mark = [](CompanyRecord& company) { company.flag(Module::ar) = module_state::installed; };
  if (!change_company_record(rt, mark)) throw ItemAbandoned{};
}

void UNDOINSTALL(Runtime& rt) {
  if (!change_company_record(rt, [](CompanyRecord& company) { uninstall(company, Module::ar); })) return;
  // Options that stay behind do no harm: the next installation replaces them.
  static_cast<void>(
      kill_keyed_file(rt, options_file_name(rt.common.data_path, Module::ar, rt.common.company_id)));
}

}  // namespace qta::ar
