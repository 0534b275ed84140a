#include "apps/utility/fixes/deletion_dialogue.h"
#include "apps/utility/fixes/deletions.h"
#include "apps/utility/fixes/removal.h"
#include "records/ap_records.h"
#include "records/po_records.h"

namespace qta::fixes {
namespace {

using enum Removal::Match;
using enum Removal::Record;

constexpr char posted_order = 'P';

struct VendorFiles {
  explicit VendorFiles(const Workbench& bench)
      : vendors(bench.file(bench.names(VendorRecord::piece), "Accounts Payable Vendor file for ")),
        invoices(bench.file(bench.names(ApInvoiceRecord::piece), "Accounts Payable Invoice file for ")),
        details(bench.file(bench.names(ApDetailRecord::piece), "Accounts Payable Detail file for ")),
        checks(bench.file(bench.names(VendorAttachment::checks_piece), "Accounts Payable Check File for ")),
        job_costs(bench.file(bench.names(VendorAttachment::job_cost_piece),
                             "Accounts Payable Job Cost Distribution file for ")),
        addresses(bench.file(bench.names(VendorAttachment::addresses_piece),
                             "Accounts Payable Remit to Address File for ")),
        automatic(bench.file(bench.names(VendorAttachment::automatic_piece),
                             "Accounts Payable Automatic Trans. File for ")),
        orders(bench.rt, PoFileNames{bench.company().path(Module::po), bench.names.company_id}.headers(),
               "Purchase Order Header file for " + bench.names.company_id) {}

  KeyedFile vendors, invoices, details, checks, job_costs, addresses, automatic;
  Table<PoHeaderRecord> orders;
};

std::optional<std::string> refusal(const VendorFiles& files, const std::string& id) {
  if (files.checks.find_prefix(id)) return "Unposted Checks exist for this vendor...cannot delete";
  if (!files.orders.is_open()) return std::nullopt;
  for (const PoHeaderRecord& order : files.orders.scan(PoHeaderRecord::by_vendor, id)) {
    if (order.status != posted_order) return "Purchase Orders exist for this vendor...cannot delete";
  }
  return std::nullopt;
}

// The keys name the vendor that the walk found, wherever the record itself keeps it.
template <class Record>
auto keys_with_vendor(const std::string& id) {
  return [id](std::string_view bytes) {
    auto record = record_from<Record>(bytes);
    record.vendor_id = id;
    return record.keys();
  };
}

std::vector<Removal> removals(const VendorFiles& files, const std::string& id) {
  return {
      {files.invoices, id, prefix, freed, keys_with_vendor<ApInvoiceRecord>(id)},
      {files.details, id, prefix, freed, keys_with_vendor<ApDetailRecord>(id),
       ApDetailRecord::vendor_key_number},
      {files.job_costs, id, prefix, freed},
      {files.addresses, id, whole_key, kept},
      {files.automatic, id, prefix, kept},
      {files.vendors, id, whole_key, kept},
  };
}

}  // namespace

void delete_vendor(Workbench& bench) {
  const VendorFiles files(bench);
  std::vector<FileEntry> set = {files.vendors,   files.invoices,  files.details,  files.checks,
                                files.job_costs, files.addresses, files.automatic};
  if (bench.company().installed(Module::po)) set.push_back(files.orders);
  if (!bench.open(set)) return;
  run_deletion(bench, {.master = files.vendors,
                       .prompt = "[M0501KL]ENTER VENDOR ID..........<A{2}002706003>",
                       .list = "02Y000210615166001@@< Select Vendor >",
                       .not_found = "Vendor not found ",
                       .confirmation = "[M1901KL]Delete Vendor (Y/N)..[H]<Y002301004>",
                       .refusal = [&](const Subject& vendor) { return refusal(files, vendor.id); },
                       .remove = [&](const Subject& vendor) { carry_out(removals(files, vendor.id)); }});
}

}  // namespace qta::fixes
