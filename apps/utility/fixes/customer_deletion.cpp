/*
 * Deletes a customer together with its transactions, ship-to addresses, automatic transactions and
 * supplemental record. The files are described first and then opened as one set, which includes
 * the invoices and the supplemental file only where the company uses them. The shared dialogue
 * chooses the customer, asks here whether invoices forbid the deletion, and on a yes has the list
 * of removals carried out.
 */
#include "apps/utility/fixes/deletion_dialogue.h"
#include "apps/utility/fixes/deletions.h"
#include "apps/utility/fixes/removal.h"
#include "records/ar_records.h"
#include "records/invoicing_records.h"

namespace qta::fixes {
namespace {

using enum Removal::Match;
using enum Removal::Record;

// The key that starts with the state of the invoice, followed by the customer's ID.
constexpr int invoice_customer_key = 2;

// Describes all six files, whether or not the company has them. Being a member here does not mean
// being open, so code that uses the invoices or the supplemental file asks is_open() first.
struct CustomerFiles {
  CustomerFiles(const Workbench& bench, const ArFileNames& names)
      : customers(bench.file(names.customers(), "Accounts Receivable Customer file for ")),
        transactions(bench.file(names.transactions(), "Accounts Receivable Transaction file for ")),
        ship_to(bench.file(names.ship_to(), "Accounts Receivable Ship to Address file for ")),
        automatic(bench.file(names.automatic(), "Accounts Receivable Auto Transaction File for ")),
        invoices(bench.file(names.path + "SI" + InvoiceHeadRecord::piece + names.company_id,
                            "Invoicing file for ")),
        supplemental(bench.file(names.supplemental_customers(), "Supplemental Customer file for ")) {}

  KeyedFile customers, transactions, ship_to, automatic, invoices, supplemental;
};

std::optional<std::string> refusal(const KeyedFile& invoices, const std::string& id) {
  const auto has = [&](char state) {
    // With invoicing not installed the file is not open, and no invoice can stand in the way.
    return invoices.is_open() && invoices.find_key(state + id, invoice_customer_key);
  };
  if (has(invoice_state::current)) return "Current invoices exist for this customer..cannot delete";
  if (has(invoice_state::backordered)) return "Backordered invoices exist for this customer..cannot delete";
  return std::nullopt;
}

std::vector<Removal> removals(const CustomerFiles& files, const std::string& id) {
  std::vector<Removal> rows = {
      {files.transactions, id, prefix, kept, nullptr, 2},
      {files.transactions, id, prefix, freed},
      {files.ship_to, id, prefix, kept},
      {files.automatic, id, prefix, kept},
      {files.customers, id, whole_key, kept, keys_of<ArCustomerRecord>},
  };
  if (files.supplemental.is_open()) rows.push_back({files.supplemental, id, whole_key, freed});
  return rows;
}

}  // namespace

void delete_customer(Workbench& bench) {
  const CustomerFiles files(bench, {bench.names.path, bench.names.generation, bench.names.company_id});
  std::vector<FileEntry> set = {files.customers, files.transactions, files.ship_to, files.automatic};
  if (bench.company().installed(Module::si)) set.push_back(files.invoices);
  if (bench.point_of_sale) set.push_back(files.supplemental);
  // If the set cannot be opened, the user is not asked for a customer at all.
  if (!bench.open(set)) return;
  run_deletion(bench,
               {.master = files.customers,
                .prompt = "[M0501KL]ENTER CUSTOMER ID..........<A{2}002706003>",
                .list = "02Y000210615166001@@< Select Customer >",
                .not_found = "Customer not found ",
                .confirmation = "[M1901KL]Delete Customer (Y/N)..[H]<Y002501004>",
                .refusal = [&](const Subject& customer) { return refusal(files.invoices, customer.id); },
                .remove = [&](const Subject& customer) { carry_out(removals(files, customer.id)); }});
}

}  // namespace qta::fixes
