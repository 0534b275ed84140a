/*
 * Transfers stock movements from an additional module's transfer file into the inventory files,
 * and their cost of goods sold into the general ledger when the company has one. import_movements
 * prepares in a fixed order: company, ledger, inventory options, file names, then the data files
 * in one call. InventoryPosting then takes the records one by one: StockPosting plans the writes,
 * TransferRun carries them out and knows earlier outcomes, and the report gets a line. Counts and
 * costs include earlier runs, since settle_cost_of_goods expects the total of the whole file.
 * EXITIMPORT gives back the ledger semaphores, also after an abandoned import.
 */
#include "apps/import/inventory_import.h"

#include "apps/common/semaphores.h"
#include "apps/import/cost_of_goods.h"
#include "apps/import/import_frame.h"
#include "apps/import/stock_posting.h"
#include "records/data_file_names.h"
#include "records/gl_options.h"
#include "runtime/disks.h"

namespace qta::imports {
namespace {

constexpr int files_in_use_message = 143;

// The optional members are files that not every company or transfer has.
struct InventoryFiles : StockFiles {
  TransferFile transfer;
  std::string serial_transfer_name;  // the companion of the transfer file, where there is one
  std::optional<CostLedger> ledger;

  // The ledger and serial files join the list only when present, so that their absence is not
  // taken for a failure to open. The options file has been opened alone before this, because its
  // record gives the generation used in the other names.
  std::vector<FileEntry> entries(const FileEntry& options) const {
    std::vector<FileEntry> files{options, items, costs, serial_items, tracking, transactions, transfer};
    if (serial_transfer) files.push_back(*serial_transfer);
    if (ledger) files.insert(files.end(), {ledger->master, ledger->transactions});
    if (ledger && ledger->accounts) files.push_back(*ledger->accounts);
    return files;
  }
};

// Keeps a reference to the files, which must therefore outlive it.
class InventoryPosting {
 public:
  InventoryPosting(const InventoryFiles& files, const InventoryOptionsRecord& options,
                   const TransferHeader& header, const ReportDestination& destination,
                   const std::string& add_on_name)
      : rt_(files.items.runtime()),
        files_(files),
        stock_(files, options),
        run_(files.transfer, header),
        report_(rt_, destination, add_on_name) {
    run_.hold_report(report_);
  }

  void run() {
    rt_show(rt_, "[M0717L]Processing transactions for item: <>");
    Progress progress(rt_, "[H]<A075119!");
    for (RecordPosition number = first_data_record;; ++number) {
      const std::optional<InvTransferRecord> record = files_.transfer.rt_readnum<InvTransferRecord>(number);
      if (!record) break;
      progress.show(record->item_id);
      transfer(run_.item(number, bytes_of(*record)), *record);
    }
    run_.end_items();
    // A cut-off record at the end cannot be read as a movement; it is counted as processed and
    // reported, but nothing is posted for it.
    if (files_.transfer.ends_in_short_record()) {
      ++processed_;
      report_.print_status(as_sentence(Outcome::incomplete));
    }
    // Comes after the last record, when goods_sold_ is complete, and before the totals, so that
    // its lines stand above them.
    settle_cost_of_goods(goods_sold_, files_.ledger, run_, report_);
    if (report_.started()) report_.print_totals(processed_, transferred_, transferred_earlier_, run_);
    run_.finish(report_, files_.serial_transfer ? std::vector{files_.serial_transfer->name}
                                                : std::vector<std::string>{});
  }

 private:
  // Whichever way a record ends, it gets one movement line. Only one transferred now or earlier
  // adds to transferred_ and goods_sold_.
  void transfer(const TransferRun::Item& run_item, const InvTransferRecord& record) {
    const std::optional<Row<ItemRecord>> item = files_.items.find(record.item_id);
    const auto print = [&](double cost, std::string_view status) {
      report_.print_movement(record, item ? item->description.view() : "", cost, status);
    };
    // The counts are those of the whole file, so that a run that finishes an interrupted one adds up to it.
    ++processed_;
    // Asked before the item is checked, so a record transferred earlier still counts when its item
    // has since left the master file. Its cost is the recorded one, as the item's present unit
    // cost may differ.
    const std::optional<Outcome> earlier = run_.earlier_outcome(run_item);
    if (earlier) {
      ++transferred_;
      ++transferred_earlier_;
      // goods_sold needs only the code and the cost, so the record serves as it is. An earlier
      // sale of 40.00, with a sale of 25.00 and a return of 10.00 now, makes 55.00.
      goods_sold_ += Movement{record}.goods_sold(run_item.amount());
      return print(run_item.amount(), as_sentence(*earlier));
    }
    if (!item) return print(0, "Item does not exist in the Master file.");

    const Movement movement = movement_of(record, *item);
    const StockPlan plan = stock_.plan(movement, *item);
    if (!plan.objection.empty()) return print(0, plan.objection);
    // The cost is handed over with the writes, and comes back from amount() when a later run meets
    // this record.
    const Outcome outcome = run_.change(run_item, plan.writes, plan.cost);
    if (outcome != Outcome::transferred) return print(0, as_sentence(outcome));

    ++transferred_;
    goods_sold_ += movement.goods_sold(plan.cost);
    print(plan.cost, as_sentence(outcome));
    if (item->costing_method == costing::serial) report_.print_serial_number(record.serial_number);
  }

  Runtime& rt_;
  const InventoryFiles& files_;
  StockPosting stock_;
  TransferRun run_;
  InventoryReport report_;
  int processed_ = 0;
  int transferred_ = 0;  // by this run and by earlier ones
  int transferred_earlier_ = 0;
  double goods_sold_ = 0;  // by this run and by earlier ones
};

// Answers from company_rec, which FileOpener::company fills before import_movements asks.
bool has_ledger(const Runtime& rt) { return rt.common.company_rec.installed(Module::gl); }

void keep_others_out_of_ledger(Runtime& rt, const std::string& path) {
  HandOverBlock& block = rt.common.hand_over;
  const std::string access = access_semaphore(path, Module::gl);
  const std::string installation = installation_semaphore(path, Module::gl, rt.common.company_id);
  // Nobody may have entered the ledger yet.
  create_semaphore_file(rt, access);
  create_semaphore_file(rt, installation);
  // Access is held exclusively, the installation shared with others. A refusal of either ends the
  // import before any ledger file is opened.
  if (SEMEXCLUSIVE(rt, access, block.sem_module) == Semaphore::refused ||
      SEMSHARED(rt, installation, block.related(Module::gl)) == Semaphore::refused) {
    abandon_opening(
        rt,
        "Another user is in currently running a program which affects General Ledger.  Since this "
        "program posts the cost of goods sold amount to General Ledger, it is necessary that all "
        "users exit General Ledger before this program can be run.  Please try your request again "
        "later.");
  }
}

CostLedger take_ledger(Runtime& rt, const FileOpener& opener) {
  const std::string& id = rt.common.company_id;
  const std::string path = rt.common.company_rec.path(Module::gl);
  // Comes before the options are read, because they hold the generation and the current period, on
  // which the file names and the posted lines depend.
  keep_others_out_of_ledger(rt, path);
  const Table<GlOptionsRecord> options_file(rt, options_file_name(path, Module::gl, id),
                                            "General Ledger Options", open_mode::shared_read);
  const GlOptionsRecord options = opener.options(options_file, Module::gl, "Error reading G/L Options file.");

  const GlFileNames names{path, options.gl_generation.str(), id};
  // The tables are only named here; they are opened later, together with the inventory files.
  CostLedger ledger{.master = {rt, names.master(), "General Ledger Master"},
                    .transactions = {rt, names.transactions(), "General Ledger Transaction"},
                    .current_period = options.current_period.str(),
                    .current_earnings = options.current_earnings_account()};
  if (rt.common.hand_over.addon_code == point_of_sale_code)
    ledger.accounts.emplace(rt, PosAccountRecord::file_name, "Point of Sale Account Distribution");
  return ledger;
}

InventoryFiles inventory_files(Runtime& rt, const DataFileNames& names) {
  const std::string addon_code = rt.common.hand_over.addon_code.str();
  InventoryFiles files{
      {.items = {rt, names(ItemRecord::piece), "Inventory Items Master"},
       .costs = {rt, names(CostRecord::piece), "Inventory Costing"},
       .serial_items = {rt, names(SerialItemRecord::piece), "Inventory Serial Items"},
       .tracking = {rt, names(SerialTrackingRecord::piece), "Inventory Serial Tracking"},
       .transactions = {rt, names(InventoryTransactionRecord::piece), "Inventory Transactions"}},
      {rt, names.path, InvTransferRecord::file_name(addon_code, names.company_id),
       "Inventory Transactions Transfer", sizeof(InvTransferRecord)}};
  const std::string serial_name =
      names.path + InvSerialTransferRecord::file_name(addon_code, names.company_id);
  // Kept even when the file does not exist, since end_if_transferred_before is given the name in
  // both cases.
  files.serial_transfer_name = serial_name;
  if (rt_exists(rt, serial_name))
    files.serial_transfer.emplace(rt, serial_name, "Inventory Serial Items Transfer",
                                  open_mode::plain_exclusive);
  return files;
}

void import_movements(Runtime& rt) {
  const std::string& id = rt.common.company_id;
  rt.common.msg_file = "INERROR";
  rt_show(rt, "[M1702KL]Opening the Inventory data files...Please Wait<>");
  const FileOpener opener(rt, [&id](const OpenFailure& failure) -> Message {
    if (failure.in_use()) return coded(files_in_use_message);
    return "The " + failure.file.description + " file for " + id +
           (failure.damaged ? txt_damaged : " cannot be found.");
  });
  const std::string add_on_name = opener.add_on_name();
  const std::string path = opener.company("Company").path(Module::in);
  const auto ledger = has_ledger(rt) ? std::optional(take_ledger(rt, opener)) : std::nullopt;

  const Table<InventoryOptionsRecord> options_file(rt, options_file_name(path, Module::in, id),
                                                   "Inventory Options", open_mode::exclusive_read);
  const InventoryOptionsRecord options =
      opener.options(options_file, Module::in, "Error reading Inventory Options file.");
  InventoryFiles files = inventory_files(rt, {path, Module::in, options.head.file_generation.str(), id});
  files.ledger = ledger;
  // Comes before the data files are opened, so an import that ends here has changed none of them.
  end_if_transferred_before(files.transfer, {files.serial_transfer_name});
  opener.open(files.entries(options_file));

  // The transfer file must be open by now. A user who then cancels the choice of destination ends
  // the import before any movement is posted.
  const TransferHeader header = CHKXFERFILE(files.transfer);
  const ReportDestination destination = ask_destination(rt, options.report_destination);
  show_processing(rt, add_on_name);
  InventoryPosting(files, options, header, destination, add_on_name).run();
}

[[noreturn]] void EXITIMPORT(Runtime& rt) {
  if (has_ledger(rt)) {
    // These are the two semaphores that keep_others_out_of_ledger asked for. They are released
    // first because return_to_selector does not return.
    SEMRELEASE(rt, rt.common.hand_over.sem_module);
    SEMRELEASE(rt, rt.common.hand_over.related(Module::gl));
  }
  return_to_selector(rt);
}

}  // namespace

int run_inventory_import(Station& station) { return run_import(station, import_movements, EXITIMPORT); }

}  // namespace qta::imports
