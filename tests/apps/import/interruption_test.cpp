#include <filesystem>
#include <map>
#include <set>

#include "apps/import/inventory_import.h"
#include "apps/import/ledger_import.h"
#include "apps/import/payroll_import.h"
#include "apps/import/receipts_import.h"
#include "records/ar_options.h"
#include "records/ar_records.h"
#include "records/inventory_records.h"
#include "records/payroll_records.h"
#include "records/point_of_sale.h"
#include "tests/apps/import/import_test.h"
#include "tests/harness/keyed_file_checker.h"

// Each import meets a fault at each of its writes in turn, and is then run again.

namespace qta::test {
namespace {

// Each of them moves in one direction while an import posts.
using Figures = std::vector<double>;

template <class Record>
std::vector<Record> records_in(const Home& home, const std::string& name) {
  const KeyedPair pair = read_keyed_pair(home.path("C/QTA/" + name));
  EXPECT_THAT(keyed_file_faults(pair, LastWriter::interrupted), IsEmpty()) << name;
  std::vector<Record> records;
  for (const std::string& bytes : records_by_key(pair)) records.push_back(record_from<Record>(bytes));
  return records;
}

template <class Record>
double count_in(const Home& home, const std::string& name) {
  return static_cast<double>(records_in<Record>(home, name).size());
}

Figures ledger_figures(const Home& home) {
  static const GlFileNames names{"01GLDATA/", Books(home).names.generation, "01"};
  const auto lines = records_in<GlTransactionRecord>(home, names.transactions());
  Figures figures{static_cast<double>(lines.size())};
  // A run again posts in the batch of the run that it finishes, so that the books hold the import as one.
  for (const auto& line : lines) figures.push_back(line.entry_session);
  const std::string master = read_keyed_pair(home.path("C/QTA/" + names.master())).data;
  figures.push_back(
      record_from<GlControlRecord>(master.substr(GlControlRecord::record_position, sizeof(GlControlRecord)))
          .last_session);
  for (const auto& account : records_in<GlMasterRecord>(home, names.master()))
    figures.push_back(account.current_activity);
  const std::string next = home.exists(next_ledger_transfer) ? home.read(next_ledger_transfer) : "";
  figures.push_back(next.size() > 128 ? static_cast<double>(next.size()) : 0);
  figures.push_back(record_from<TransferHeader>(next).written());
  return figures;
}

Figures receipts_figures(const Home& home) {
  const ArFileNames names{"01ARDATA/", "01", "01"};
  const auto options = records_in<ArOptionsRecord>(home, "01ARDATA/ARCOMP.D01").front();
  const auto transactions = records_in<ArTransactionRecord>(home, names.transactions());
  std::set<int> invoices{leading_number(options.starting_invoice_number)};
  for (const ArTransactionRecord& one : transactions) {
    const bool reused =
        one.transaction_code == "SA" && !invoices.insert(leading_number(one.invoice_number)).second;
    EXPECT_FALSE(reused) << one.invoice_number.str();
  }
  Figures figures{static_cast<double>(transactions.size()),
                  count_in<JournalXferRecord>(home, names.temporary_gl())};
  for (const auto& customer : records_in<ArCustomerRecord>(home, names.customers()))
    figures.insert(figures.end(), {customer.sales.total, customer.payments.total});
  const auto taxes = records_in<PosTaxRecord>(home, "01INDATA/PSTAX.D01");
  figures.push_back(taxes.empty() ? 0 : taxes.front().tax_amount.value());
  return figures;
}

Figures inventory_figures(const Home& home) {
  Figures figures = ledger_figures(home);
  figures.push_back(count_in<InventoryTransactionRecord>(home, "01INDATA/IN01TRAN.D01"));
  figures.push_back(count_in<SerialItemRecord>(home, "01INDATA/IN01SERL.D01"));
  figures.push_back(count_in<SerialTrackingRecord>(home, "01INDATA/IN01TRK.D01"));
  figures.push_back(records_in<CostRecord>(home, "01INDATA/IN01COST.D01").front().quantities[1]);
  for (const auto& item : records_in<ItemRecord>(home, "01INDATA/IN01MST.D01"))
    figures.push_back(item.quantity_sold);
  return figures;
}

Figures payroll_figures(const Home& home) {
  Figures figures(2);
  for (const auto& record : records_in<HoursRecord>(home, "01PRDATA/PRTRN.D01")) {
    if (record.kind == HoursRecord().kind) {
      for (const HoursSlot& slot : record.slots) figures[0] += slot.pay;
    } else {
      for (const PackedNumber& pay : record_from<PayTotalsRecord>(bytes_of(record)).pay) figures[1] += pay;
    }
  }
  return figures;
}

struct Subject {
  const char* name;
  Program program;
  std::string transfer_file;
  std::size_t record_length;
  std::vector<std::size_t> kept_records;  // of the sample's file: enough for every kind of write
  std::function<Figures(const Home&)> figures;
  std::vector<std::string> companions = {};  // deleted with the transfer file
};

// The record of a run's progress beside the transfer file.
std::string progress_file_of(const std::string& transfer_file) {
  std::string name = transfer_file;
  name[name.rfind('.') + 1] = '$';
  return name;
}

// The lines of a control report that name its batch, and that count and add up the whole file.
std::vector<std::string> totals_in(const std::string& report) {
  std::vector<std::string> totals;
  for (const std::string& line : split(report, '\n')) {
    if (contains(line, "Batch: ") || contains(line, "Total number of transactions") ||
        contains(line, "Transactions processed") || contains(line, "Transactions transferred"))
      totals.push_back(line);
  }
  return totals;
}

const Subject subjects[] = {
    {"Ledger",
     [](Station& station) {
       return imports::run_ledger_import(station, imports::LedgerLoader::current_period);
     },
     ledger_transfer,
     sizeof(GlTransferRecord),
     {2, 3, 6},
     ledger_figures},
    {"Receipts",
     imports::run_receipts_import,
     receipts_transfer,
     sizeof(PosTransferRecord),
     {6, 7, 8, 2},
     receipts_figures},
    {"Inventory",
     imports::run_inventory_import,
     inventory_transfer,
     sizeof(InvTransferRecord),
     {2, 4},
     inventory_figures,
     {"C/QTA/01INDATA/PSINSTX.D01"}},
    {"Payroll",
     imports::run_payroll_import,
     payroll_transfer,
     sizeof(PayTransferRecord),
     {3, 4},
     payroll_figures},
};

void PrintTo(const Subject& subject, std::ostream* stream) { *stream << subject.name; }

using Fault = std::function<void(DiskFaults&)>;

class InterruptionTest : public testing::TestWithParam<Subject> {
 protected:
  InterruptionTest() {
    const Subject& subject = GetParam();
    const std::string sample = home.read(subject.transfer_file);
    auto header = record_from<TransferHeader>(sample);
    header.xfer_written = "1";
    std::string content = padded(bytes_of(header), subject.record_length);
    for (std::size_t number : subject.kept_records)
      content += sample.substr((number - 1) * subject.record_length, subject.record_length);
    home.write(subject.transfer_file, content);
    for (const auto& file : std::filesystem::recursive_directory_iterator(home.path("C/QTA"))) {
      const std::string path = file.path().string().substr(home.path().size());
      if (contains(path, "DATA/")) untouched[path] = home.read(path);
    }
    before = subject.figures(home);
    import([](DiskFaults&){});
    complete = subject.figures(home);
    clean_totals = totals_in(home.read("lpt1.txt"));
  }

  // What is left of the transfer file and its companions.
  std::vector<std::string> transfer_files() const {
    std::vector<std::string> files{GetParam().transfer_file, progress_file_of(GetParam().transfer_file)};
    files.insert(files.end(), GetParam().companions.begin(), GetParam().companions.end());
    std::erase_if(files, [&](const std::string& file) { return !home.exists(file); });
    return files;
  }

  // Whether the fault happened. A power cut is over when this returns.
  bool import(const Fault& fault, const std::string& boot = "") {
    TestStation station(home);
    if (!boot.empty()) station.machine.boot = boot;
    fault(station.faults());
    station.script().type("{Enter*12}").tolerate_any_course();
    HandOverBlock block = handed_over();
    run_alone(station, GetParam().program, block);
    station.faults().power_back();
    writes = station.faults().writes();
    return station.faults().struck();
  }

  void put_back() {
    for (const auto& file : std::filesystem::recursive_directory_iterator(home.path("C/QTA"))) {
      const std::string path = file.path().string().substr(home.path().size());
      if (contains(path, "DATA/") && !untouched.contains(path)) home.remove(path);
    }
    if (home.exists("C/QTA/QTA.JNL")) home.remove("C/QTA/QTA.JNL");
    for (const auto& [path, content] : untouched) {
      if (!home.exists(path) || home.read(path) != content) home.write(path, content);
    }
  }

  // Answers how many faults there were, one at each write in turn. After each, the import is run again, and
  // the books must be exactly those of one run without trouble.
  int sweep(const std::function<void(DiskFaults&, int)>& order, const std::string& boot_after = "") {
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(nth);
      put_back();
      if (!import([&](DiskFaults& faults) { order(faults, nth); })) return nth - 1;
      home.write("lpt1.txt", "");
      if (!transfer_files().empty()) import([](DiskFaults&){}, boot_after);
      EXPECT_THAT(transfer_files(), IsEmpty());
      EXPECT_THAT(GetParam().figures(home), testing::Pointwise(testing::DoubleNear(0.001), complete));
      const std::string report = home.read("lpt1.txt");
      EXPECT_THAT(report, Not(HasSubstr("DOUBT")));
      // A run that finishes an interrupted one reports the whole file, as a run without trouble does.
      if (!report.empty()) {
        EXPECT_EQ(totals_in(report), clean_totals);
      }
    }
  }

  InstalledHome home;
  std::map<std::string, std::string> untouched;
  Figures before;
  Figures complete;
  std::vector<std::string> clean_totals;
  int writes = 0;  // of the last run
};

TEST_P(InterruptionTest, AStopAtAnyWriteLeavesARunAgainToPostExactlyWhatIsMissing) {
  EXPECT_NE(before, complete);
  EXPECT_GT(sweep([](DiskFaults& faults, int nth) { faults.stop_at_write(nth); }), 0);
}

// What a run had posted before the cut may be lost with it, but never half of an item.
TEST_P(InterruptionTest, APowerCutAtAnyWriteLeavesARunAgainToPostExactlyWhatIsMissing) {
  EXPECT_GT(sweep([](DiskFaults& faults, int nth) { faults.cut_power_at_write(nth); }, "after the cut"), 0);
}

// Stopped at its very last write, a run has deleted the transfer file but not all that goes with it.
TEST_P(InterruptionTest, ARunAgainAfterAStopInTheCleanUpSaysThatTheTransferWasComplete) {
  put_back();
  import([](DiskFaults&){});
  const int clean_writes = writes;
  put_back();
  ASSERT_TRUE(import([&](DiskFaults& faults) { faults.stop_at_write(clean_writes); }));
  EXPECT_THAT(transfer_files(), ElementsAre(progress_file_of(GetParam().transfer_file)));
  home.write("lpt1.txt", "");

  TestStation station(home);
  station.script().see("This transfer was already complete").type("{Enter}");
  HandOverBlock block = handed_over();
  run_alone(station, GetParam().program, block);
  EXPECT_THAT(transfer_files(), IsEmpty());
  EXPECT_THAT(GetParam().figures(home), testing::Pointwise(testing::DoubleNear(0.001), complete));
  EXPECT_EQ(home.read("lpt1.txt"), "");
}

TEST_P(InterruptionTest, AFailedWriteMakesNothingOfItsItemAndTheFileStaysForAnotherRun) {
  EXPECT_GT(sweep([](DiskFaults& faults, int nth) { faults.fail_write(nth); }), 0);
}

// The disk fills at any write and stays full for the rest of the run; once there is room again, a run posts
// exactly what is missing.
TEST_P(InterruptionTest, AFullDiskFromAnyWriteLeavesARunAgainToPostExactlyWhatIsMissing) {
  EXPECT_GT(sweep([](DiskFaults& faults, int nth) { faults.fill_disk_at_write(nth); }), 0);
}

// Wherever the disk fills, a run that keeps the transfer file says that the disk is full, not only that
// something could not be written.
TEST_P(InterruptionTest, AFullDiskIsNamedWhereverARunKeepsTheTransferFile) {
  int kept = 0;
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    put_back();
    TestStation station(home);
    station.faults().fill_disk_at_write(nth);
    std::vector<std::string> screens;
    for (int key = 0; key < 12; ++key)
      station.script().then([&] { screens.push_back(station.screen()); }).type("{Enter}");
    station.script().tolerate_any_course();
    HandOverBlock block = handed_over();
    run_alone(station, GetParam().program, block);
    if (!station.faults().struck()) break;
    for (const std::string& screen : screens) {
      if (!contains(screen, "the Transfer file has been")) continue;
      ++kept;
      EXPECT_THAT(screen, HasSubstr("is full")) << screen;
    }
  }
  EXPECT_GT(kept, 0);
}

INSTANTIATE_TEST_SUITE_P(Each, InterruptionTest, testing::ValuesIn(subjects),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace qta::test
