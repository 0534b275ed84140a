#include "apps/utility/fixes/repairs.h"
#include "records/ap_records.h"
#include "records/ar_records.h"
#include "runtime/list_menu.h"

namespace qta::fixes {
namespace {

// The vendors or the customers.
struct Partners {
  Module module;
  const char* piece;
  const char* description;
  const char* singular;
  const char* warning;
  std::size_t pending_offset;
};

constexpr Partners vendors = {Module::ap,
                              VendorRecord::piece,
                              "Accounts Payable Vendor Master",
                              "vendor",
                              "Vendors.  If there are any outstanding Purchase Orders, ",
                              offsetof(VendorRecord, net_pending)};
constexpr Partners customers = {Module::ar,
                                "CUST.D",
                                "Accounts Receivable Customer",
                                "customer",
                                "Customers.  If there are any outstanding Invoices, ",
                                offsetof(ArCustomerRecord, net_pending)};

bool open(Runtime& rt, const KeyedFile& file) {
  const std::optional<OpenFailure> failure = rt_openfiles(rt, {file});
  if (!failure) return true;
  const std::string state = failure->in_use()  ? " is in use by another program."
                            : failure->damaged ? txt_damaged
                                               : " cannot be found.";
  rt_message(rt, "The " + file.description + " file for " + rt.common.company_id + state);
  return false;
}

std::optional<KeyedFile> open_master(Runtime& rt, const Partners& partners) {
  DataFileNames names{rt.common.company_rec.path(partners.module), partners.module, "", rt.common.company_id};
  const KeyedFile options_file(rt, options_file_name(names.path, names.module, names.company_id),
                               name_of(names.module) + " Options");
  if (!open(rt, options_file)) return std::nullopt;
  const std::optional<std::string> options = options_file.try_read(code_of(names.module)).bytes;
  if (!options) {
    rt_message(rt, "Cannot read " + code_of(names.module) + " Options File.");
    return std::nullopt;
  }
  names.generation = record_from<ModuleOptionsRecord>(*options).file_generation;
  const KeyedFile master(rt, names(partners.piece), partners.description);
  return open(rt, master) ? std::optional(master) : std::nullopt;
}

void reset_all(Runtime& rt, const KeyedFile& master, const Partners& partners) {
  rt_show(rt, "[M1505KL]Please wait...<>");
  Progress progress(rt, std::string("[M1705ZL]Working on ") + partners.singular + ": <A000006!");
  for (auto key = master.rt_keyread(ReadMode::first); key; key = master.rt_keyread(ReadMode::next, *key)) {
    progress.show(key->text);
    std::string record = master.rt_fetch(key->position);
    store<double>(record, partners.pending_offset, 0);
    master.rt_rewrite(key->position, record);
  }
}

}  // namespace

void reset_net_pending(Workbench& bench) {
  Runtime& rt = bench.rt;
  const int choice = choose_from(
      rt, "02Y00021061909610102AR<< Select Module >",
      {" A - Accounts Payable (Vendors)      <110>", " R - Accounts Receivable (Customers) <110>"});
  if (choice == list_result::escape) return;
  const Partners& partners = choice == 1 ? vendors : customers;
  if (!bench.company().installed(partners.module)) {
    rt_message(rt, name_of(partners.module) + " is not installed.");
    return;
  }

  const ModuleHold hold(rt, partners.module);
  const std::optional<KeyedFile> master = hold ? open_master(rt, partners) : std::nullopt;
  if (!master) return;
  const Answer sure = ask(rt,
                          std::string("This program will reset all net pending values to zero for all ") +
                              partners.warning + "these net pending values will not be correct.",
                          "03]Are you sure that you want to continue? (Y/N): <Y000001110>", false);
  if (sure.yes()) reset_all(rt, *master, partners);
}

}  // namespace qta::fixes
